import { describe, expect, test } from 'vitest';
import type { Drop } from '../../core/model/drop';
import type { SearchHit } from '../../core/model/searchHit';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { EMPTY_FILTERS } from '../derive/filters';
import { withFieldValues } from '../filters/filterRules';
import { rank } from '../search';
import { dropFinds, jumpTargets, LOCAL_LIMIT, recentDrops, shownPassage } from './paletteEntries';
import { choosable, paletteView, type PaletteInput } from './paletteOptions';

const hit = (dropId: string, fields: Partial<SearchHit> = {}): SearchHit => ({
  dropId,
  source: 'text',
  snippet: 'a passage',
  highlights: [],
  ...fields,
});

function finds(drops: Drop[], query: string, options: { tags?: string[]; inside?: SearchHit[] }) {
  const chips = options.tags ? withFieldValues(EMPTY_FILTERS, 'tag', options.tags) : EMPTY_FILTERS;
  return dropFinds({
    drops,
    byId: new Map(drops.map((drop) => [drop.id, drop])),
    ranked: rank(drops, query),
    chips,
    categories: [],
    inside: options.inside
      ? { query, results: options.inside, pending: false, partial: false }
      : null,
    now: Date.now(),
  }).map((find) => [find.drop.id, find.inside, find.hit?.dropId ?? null]);
}

describe('the palette’s drops', () => {
  const tea = makeDrop({ id: 'tea', title: 'Green tea', tags: ['drinks'] });
  const teapot = makeDrop({ id: 'teapot', title: 'A tea pot', tags: ['kitchen'] });
  const deep = makeDrop({ id: 'deep', title: 'Nothing to see', tags: ['drinks'] });
  const other = makeDrop({ id: 'other', title: 'Other', tags: ['kitchen'] });
  const drops = [tea, teapot, deep, other];

  test.each<[string, { tags?: string[]; inside?: SearchHit[] }, unknown[]]>([
    [
      'local finds alone',
      {},
      [
        ['tea', false, null],
        ['teapot', false, null],
      ],
    ],
    [
      'inside finds after them, once each, and not again when found locally',
      { inside: [hit('deep'), hit('tea'), hit('deep'), hit('gone')] },
      [
        ['tea', false, 'tea'],
        ['teapot', false, null],
        ['deep', true, 'deep'],
      ],
    ],
    [
      'chips narrow both',
      { tags: ['drinks'], inside: [hit('deep'), hit('other')] },
      [
        ['tea', false, null],
        ['deep', true, 'deep'],
      ],
    ],
  ])('%s', (_, options, expected) => {
    expect(finds(drops, 'tea', options)).toEqual(expected);
  });

  test(`at most ${LOCAL_LIMIT} local finds, without a query in library order`, () => {
    const many = Array.from({ length: 40 }, (_, at) => makeDrop({ id: `d${at}`, tags: ['x'] }));
    const listed = finds(many, '', { tags: ['x'] });
    expect(listed).toHaveLength(LOCAL_LIMIT);
    expect(listed[0]?.[0]).toBe('d0');
  });

  test.each<[string, SearchHit | null, SearchHit | null, string | null]>([
    [
      'the server’s with a place',
      hit('d', { locator: { page: 3 } }),
      hit('d', { snippet: 'local' }),
      'a passage',
    ],
    [
      'the local one when the server’s names no place',
      hit('d'),
      hit('d', { snippet: 'local' }),
      'local',
    ],
    [
      'the local one when the server’s is the title',
      hit('d', { source: 'title', locator: { page: 1 } }),
      hit('d', { snippet: 'local' }),
      'local',
    ],
    ['the server’s when there is no local one', hit('d'), null, 'a passage'],
    ['none', null, null, null],
  ])('the passage shown: %s', (_, server, local, expected) => {
    expect(shownPassage(server, () => local)?.snippet ?? null).toBe(expected);
  });
});

describe('jumps', () => {
  const input = {
    projects: [{ id: 'p1', name: 'Tea trip', icon: null, color: null, position: 0 }],
    categories: [{ slug: 'teas', name: 'Teas', description: '', position: 0, autoArchive: false }],
    platforms: ['youtube', 'web'] as const,
    tags: ['tea', 'green'],
    platformName: (code: string) => ({ youtube: 'YouTube', web: 'Web' })[code] ?? code,
  };
  const names = (query: string) =>
    jumpTargets(query, { ...input, platforms: [...input.platforms] }).map((target) => target.kind);

  test.each([
    ['tea', ['project', 'category', 'tag']],
    ['#TÉA', ['project', 'category', 'tag']],
    ['tube', ['platform']],
    ['green', ['tag']],
    ['#', []],
    ['', []],
  ])('%s', (query, expected) => {
    expect(names(query)).toEqual(expected);
  });
});

describe('recently opened drops', () => {
  test('the newest 8 that still exist, by local calendar day, none from before the past week', () => {
    const now = new Date(2025, 5, 10, 9, 0).getTime();
    const at = (daysAgo: number, hour = 8) => new Date(2025, 5, 10 - daysAgo, hour).getTime();
    const ids = ['a', 'b', 'c', 'd', 'old', 'e', 'f', 'g', 'h', 'i'];
    const byId = new Map(ids.map((id) => [id, makeDrop({ id })]));
    const entries = [
      { value: 'a', at: at(0) },
      { value: 'gone', at: at(0) },
      { value: 'b', at: at(1, 23) },
      { value: 'c', at: at(2) },
      { value: 'd', at: at(6) },
      { value: 'old', at: at(7) },
      { value: 'e', at: at(8) },
      { value: 'f', at: at(8) },
      { value: 'g', at: at(8) },
      { value: 'h', at: at(8) },
    ];
    const grouped = recentDrops(entries, byId, now).map(({ day, drops }) => [
      day,
      drops.map((drop) => drop.id),
    ]);
    expect(grouped).toEqual([
      ['today', ['a']],
      ['yesterday', ['b']],
      ['pastWeek', ['c', 'd']],
    ]);
  });
});

describe('the palette’s rows', () => {
  const base: PaletteInput = {
    tab: 'all',
    searching: true,
    finds: [],
    insidePending: false,
    jumps: [],
    recentSearches: ['tea'],
    recentDrops: [],
    recentlySaved: [makeDrop({ id: 'saved' })],
    actions: { newProject: true, importBookmarks: false, askAi: false },
  };
  const local = { drop: makeDrop({ id: 'local' }), hit: null, inside: false };
  const inside = { drop: makeDrop({ id: 'inside' }), hit: hit('inside'), inside: true };
  const shape = (input: Partial<PaletteInput>) => {
    const view = paletteView({ ...base, ...input });
    return {
      groups: view.groups.map((group) => [group.name, group.options.map((option) => option.key)]),
      message: view.message,
      preferred: view.preferred,
      keys: choosable(view).map((option) => option.key),
    };
  };

  test('a search: drops, show all, jumps, actions; the first local find highlighted', () => {
    const target = { kind: 'tag', tag: 'tea' } as const;
    expect(shape({ finds: [local, inside], jumps: [target] })).toEqual({
      groups: [
        ['drops', ['drop:local', 'drop:inside', 'show-all']],
        ['jump', ['jump:tag:tea']],
        ['actions', ['action:newProject', 'action:importBookmarks', 'action:askAi']],
      ],
      message: null,
      preferred: 'drop:local',
      keys: ['drop:local', 'drop:inside', 'show-all', 'jump:tag:tea', 'action:newProject'],
    });
  });

  test.each<[string, Partial<PaletteInput>, ReturnType<typeof shape>]>([
    [
      'only inside finds: the first one highlighted',
      { tab: 'drops', finds: [inside] },
      {
        groups: [['drops', ['drop:inside', 'show-all']]],
        message: null,
        preferred: 'drop:inside',
        keys: ['drop:inside', 'show-all'],
      },
    ],
    [
      'nothing found yet, still looking: Ask AI leads the actions',
      { insidePending: true },
      {
        groups: [['actions', ['action:askAi', 'action:newProject', 'action:importBookmarks']]],
        message: 'looking',
        preferred: 'action:newProject',
        keys: ['action:newProject'],
      },
    ],
    [
      'the Actions tab while searching: jumps and actions, no drops',
      { tab: 'actions', finds: [local], jumps: [{ kind: 'tag', tag: 'tea' }] },
      {
        groups: [
          ['jump', ['jump:tag:tea']],
          ['actions', ['action:newProject', 'action:importBookmarks', 'action:askAi']],
        ],
        message: null,
        preferred: 'jump:tag:tea',
        keys: ['jump:tag:tea', 'action:newProject'],
      },
    ],
    [
      'nothing found',
      { tab: 'drops' },
      { groups: [], message: 'noMatch', preferred: null, keys: [] },
    ],
    [
      'no search: recent searches with their remove rows, then recently saved',
      { searching: false },
      {
        groups: [
          ['recentSearches', ['recent:tea', 'forget:tea']],
          ['recentlySaved', ['drop:saved']],
          ['actions', ['action:newProject', 'action:importBookmarks', 'action:askAi']],
        ],
        message: null,
        preferred: 'recent:tea',
        keys: ['recent:tea', 'forget:tea', 'drop:saved', 'action:newProject'],
      },
    ],
    [
      'the Actions tab',
      { searching: false, tab: 'actions' },
      {
        groups: [['actions', ['action:newProject', 'action:importBookmarks', 'action:askAi']]],
        message: null,
        preferred: 'action:newProject',
        keys: ['action:newProject'],
      },
    ],
  ])('%s', (_, input, expected) => {
    expect(shape(input)).toEqual(expected);
  });
});
