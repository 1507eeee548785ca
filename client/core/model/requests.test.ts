import { describe, expect, it } from 'vitest';
import {
  bulkUpdateSchema,
  draftSchema,
  dropIdsSchema,
  dropPatchSchema,
  newDropSchema,
  noteLinksSchema,
} from './dropRequests';
import {
  categoriesSchema,
  newCategorySchema,
  newProjectSchema,
  projectDropsSchema,
  projectPatchSchema,
  tagDeleteSchema,
  tagRenameSchema,
} from './libraryRequests';
import {
  commentSchema,
  inboxReadSchema,
  newWorkspaceSchema,
  slackChannelSchema,
  slackChannelsSchema,
  workspaceChoiceSchema,
  workspaceRenameSchema,
} from './teamRequests';
import type { z } from './zod';

const ID = '6f1c2a9e-3b7d-4e8a-9c0f-1a2b3c4d5e6f';
const ids = (count: number) => Array.from({ length: count }, () => ID);
const words = (prefix: string, count: number) =>
  Array.from({ length: count }, (_, i) => `${prefix}${i}`);
const text = (length: number, unit = 'x') => unit.repeat(length);
const category = (slug: string) => ({
  slug,
  name: 'N',
  description: '',
  position: 0,
  autoArchive: false,
});

// Each record at a limit and one step past it.
const limits: [string, z.ZodType, unknown, unknown][] = [
  ['patch title', dropPatchSchema, { title: text(500) }, { title: text(501) }],
  [
    'patch title counted in characters',
    dropPatchSchema,
    { title: text(500, '😀') },
    { title: text(501, '😀') },
  ],
  [
    'patch categories',
    dropPatchSchema,
    { categories: words('c', 10) },
    { categories: words('c', 11) },
  ],
  ['patch category slug form', dropPatchSchema, { categories: ['a-b-9'] }, { categories: ['A_b'] }],
  ['patch main category', dropPatchSchema, { category: text(64) }, { category: text(65) }],
  ['patch tags', dropPatchSchema, { tags: words('t', 20) }, { tags: words('t', 21) }],
  ['patch tag length', dropPatchSchema, { tags: [`#${text(48)} `] }, { tags: [text(49)] }],
  ['patch empty tag', dropPatchSchema, { tags: ['a'] }, { tags: [' # '] }],
  ['patch note', dropPatchSchema, { note: text(100_000) }, { note: text(100_001) }],
  ['patch flag type', dropPatchSchema, { favorite: true }, { favorite: 'yes' }],
  ['patch strictness', dropPatchSchema, { pinned: false }, { pinned: false, color: 'red' }],
  [
    'bulk ids',
    bulkUpdateSchema,
    { ids: ids(500), patch: { archived: true } },
    { ids: ids(501), patch: { archived: true } },
  ],
  [
    'bulk needs an id',
    bulkUpdateSchema,
    { ids: ids(1), patch: { archived: true } },
    { ids: [], patch: { archived: true } },
  ],
  [
    'bulk id form',
    bulkUpdateSchema,
    { ids: [ID.toUpperCase()], patch: { reviewed: true } },
    { ids: ['not-an-id'], patch: { reviewed: true } },
  ],
  [
    'bulk add tags',
    bulkUpdateSchema,
    { ids: [ID], patch: { addTags: words('t', 20) } },
    { ids: [ID], patch: { addTags: words('t', 21) } },
  ],
  [
    'bulk remove tags',
    bulkUpdateSchema,
    { ids: [ID], patch: { removeTags: ['a'] } },
    { ids: [ID], patch: { removeTags: [] } },
  ],
  [
    'bulk categories',
    bulkUpdateSchema,
    { ids: [ID], patch: { addCategories: words('c', 10) } },
    { ids: [ID], patch: { removeCategories: words('c', 11) } },
  ],
  [
    'bulk project',
    bulkUpdateSchema,
    { ids: [ID], patch: { addToProject: ID } },
    { ids: [ID], patch: { removeFromProject: 'p1' } },
  ],
  [
    'bulk patch strictness',
    bulkUpdateSchema,
    { ids: [ID], patch: { favorite: true } },
    { ids: [ID], patch: { title: 'x' } },
  ],
  ['bulk delete ids', dropIdsSchema, { ids: ids(500) }, { ids: ids(501) }],
  ['project drops', projectDropsSchema, { dropIds: ids(500) }, { dropIds: [] }],
  [
    'categories list',
    categoriesSchema,
    { categories: words('c', 50).map(category) },
    { categories: words('c', 51).map(category) },
  ],
  [
    'category slugs distinct',
    categoriesSchema,
    { categories: [category('a'), category('b')] },
    { categories: [category('a'), category('a')] },
  ],
  ['categories not empty', categoriesSchema, { categories: [category('a')] }, { categories: [] }],
  [
    'category record complete',
    categoriesSchema,
    { categories: [category('a')] },
    { categories: [{ slug: 'a', name: 'N' }] },
  ],
  [
    'category position',
    categoriesSchema,
    { categories: [{ ...category('a'), position: 0 }] },
    { categories: [{ ...category('a'), position: -1 }] },
  ],
  ['category name', newCategorySchema, { name: ` ${text(64)} ` }, { name: text(65) }],
  ['blank category name', newCategorySchema, { name: 'n' }, { name: '   ' }],
  [
    'category description',
    newCategorySchema,
    { name: 'n', description: text(300) },
    { name: 'n', description: text(301) },
  ],
  ['project name', newProjectSchema, { name: text(80) }, { name: text(81) }],
  [
    'project icon text',
    newProjectSchema,
    { name: 'p', icon: text(16) },
    { name: 'p', icon: text(17) },
  ],
  [
    'project icon reference',
    newProjectSchema,
    { name: 'p', icon: `lucide:${text(57, 'a')}` },
    { name: 'p', icon: `lucide:${text(58, 'a')}` },
  ],
  [
    'project icon reference form',
    newProjectSchema,
    { name: 'p', icon: 'ph:air-plane-2' },
    { name: 'p', icon: 'ph:air--plane' },
  ],
  ['project icon emoji', newProjectSchema, { name: 'p', icon: '🧭' }, { name: 'p', icon: '' }],
  [
    'project icon emoji count',
    newProjectSchema,
    { name: 'p', icon: text(16, '🧭') },
    { name: 'p', icon: text(17, '🧭') },
  ],
  [
    'project colour',
    newProjectSchema,
    { name: 'p', color: '#A0b1C2' },
    { name: 'p', color: '#a0b1c' },
  ],
  ['project colour name', projectPatchSchema, { color: 'brown' }, { color: 'mauve' }],
  ['project position', projectPatchSchema, { position: 0 }, { position: 1.5 }],
  ['project patch strictness', projectPatchSchema, { name: 'p' }, { slug: 'p' }],
  ['tag rename', tagRenameSchema, { from: 'a', to: text(48) }, { from: 'a', to: text(49) }],
  ['tag delete', tagDeleteSchema, { tag: '#a' }, { tag: '##' }],
  ['comment', commentSchema, { body: text(4000) }, { body: text(4001) }],
  ['blank comment', commentSchema, { body: ' x ' }, { body: ' \n ' }],
  ['workspace choice', workspaceChoiceSchema, { workspaceId: text(64) }, { workspaceId: text(65) }],
  ['empty workspace choice', workspaceChoiceSchema, { workspaceId: 'w' }, { workspaceId: '' }],
  ['workspace rename', workspaceRenameSchema, { name: text(64) }, { name: text(65) }],
  [
    'new workspace',
    newWorkspaceSchema,
    { name: 'w', claimDomain: true },
    { name: 'w', claimDomain: 'yes' },
  ],
  ['slack conversation', slackChannelSchema, { channelId: 'C0123AB' }, { channelId: 'C0123A' }],
  [
    'slack conversation prefix',
    slackChannelSchema,
    { channelId: 'G999999' },
    { channelId: 'X999999' },
  ],
  [
    'slack conversations',
    slackChannelsSchema,
    { channelIds: words('C00000', 20) },
    { channelIds: words('C00000', 21) },
  ],
  [
    'slack duplicates',
    slackChannelsSchema,
    { channelIds: ['C000001', 'D000001'] },
    { channelIds: ['C000001', 'C000001'] },
  ],
  ['inbox read ids', inboxReadSchema, { ids: words('i', 500) }, { ids: words('i', 501) }],
  ['inbox read id length', inboxReadSchema, { ids: [text(64)] }, { ids: [text(65)] }],
  [
    'new drop address',
    newDropSchema,
    { url: `https://example.com/${text(2028)}` },
    { url: `https://example.com/${text(2029)}` },
  ],
  [
    'new drop projects',
    newDropSchema,
    { note: 'n', projectIds: ids(20) },
    { note: 'n', projectIds: ids(21) },
  ],
  ['draft note', draftSchema, { note: null }, { title: 't' }],
  [
    'note links',
    noteLinksSchema,
    { urls: words('https://a.example/', 20) },
    { urls: words('https://a.example/', 21) },
  ],
];

describe('request records', () => {
  it.each(limits)('%s: holds at the limit and refuses one past it', (_, schema, at, past) => {
    expect(schema.safeParse(at).success).toBe(true);
    expect(schema.safeParse(past).success).toBe(false);
  });

  it('sends what the records store: trimmed, normalised tags, stored colours', () => {
    expect(dropPatchSchema.parse({ title: '  T  ', tags: ['  #Idea '], category: ' c ' })).toEqual({
      title: 'T',
      tags: ['idea'],
      category: 'c',
    });
    expect(newProjectSchema.parse({ name: ' P ', color: '#A0B1C2' })).toEqual({
      name: 'P',
      color: '#a0b1c2',
    });
    expect(projectPatchSchema.parse({ color: 'brown' })).toEqual({ color: 'teal' });
    expect(tagRenameSchema.parse({ from: '#Old', to: ' New ' })).toEqual({
      from: 'old',
      to: 'new',
    });
  });

  it('refuses an empty bulk patch and a bad icon with the codes the service uses', () => {
    const codes = (result: { success: boolean; error?: z.ZodError }) =>
      result.error?.issues.map((issue) =>
        issue.code === 'custom' ? issue.params?.code : issue.code,
      );
    expect(codes(bulkUpdateSchema.safeParse({ ids: [ID], patch: {} }))).toEqual(['empty_patch']);
    expect(codes(newProjectSchema.safeParse({ name: 'p', icon: 'ph:Air' }))).toEqual(['bad_icon']);
  });
});
