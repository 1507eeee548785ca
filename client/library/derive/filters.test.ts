import { fileRecord, makeDrop } from '../../core/model/testing/makeDrop';
import { categorySlugs } from './categories';
import { compileFilters, type FilterGroup, type FilterRule } from './filters';
import { rangeStart } from './timeRange';

const NOW = new Date(2025, 5, 15, 15, 30).getTime();
const daysAgo = (days: number) => new Date(NOW - days * 86_400_000).toISOString();

function group(...rules: Partial<FilterRule>[]): FilterGroup {
  return {
    id: 'root',
    type: 'group',
    combinator: 'and',
    rules: rules.map((rule, index) => ({
      id: `r${index}`,
      type: 'rule',
      path: 'platform',
      operator: 'is',
      value: [],
      ...rule,
    })),
  };
}

const slugs = categorySlugs([
  { slug: 'other', name: 'Other', description: '', position: 0, autoArchive: false },
]);

const youtube = makeDrop({
  platform: 'youtube',
  url: 'https://www.YouTube.com/watch',
  savedAt: daysAgo(3),
});
const pdf = makeDrop({
  kind: 'file',
  file: fileRecord('a.pdf', 'pdf'),
  favorite: true,
  savedAt: daysAgo(40),
});
const note = makeDrop({
  kind: 'note',
  tags: ['idea'],
  categories: ['gone'],
  projectIds: ['p1'],
  addedBy: { id: 'u2', name: 'Bo', image: null },
  savedAt: daysAgo(200),
});
const drops = [youtube, pdf, note];

function kept(filters: FilterGroup) {
  const test = compileFilters(filters, slugs, NOW);
  return test ? drops.filter(test) : drops;
}

describe('filter conditions', () => {
  test.each<[string, FilterGroup, typeof drops]>([
    ['values are or-ed', group({ value: ['youtube', 'web'] }), [youtube, pdf, note]],
    ['is', group({ value: ['youtube'] }), [youtube]],
    ['is_not inverts', group({ operator: 'is_not', value: ['youtube'] }), [pdf, note]],
    ['negated inverts', group({ negated: true, value: ['youtube'] }), [pdf, note]],
    [
      'is_not and negated cancel',
      group({ operator: 'is_not', negated: true, value: ['youtube'] }),
      [youtube],
    ],
    ['no values: always holds', group({ operator: 'is_not', value: [] }), drops],
    ['unfinished rule takes no part', group({ operator: '', value: ['youtube'] }), drops],
    ['unknown field takes no part', group({ path: 'colour', value: ['red'] }), drops],
    [
      'all conditions must hold',
      group({ value: ['web'] }, { path: 'favorite', value: ['yes'] }),
      [pdf],
    ],
    ['category by effective categories', group({ path: 'category', value: ['other'] }), [note]],
    ['project', group({ path: 'project', value: ['p1'] }), [note]],
    ['tag', group({ path: 'tag', value: ['idea'] }), [note]],
    ['type', group({ path: 'type', value: ['video', 'note'] }), [youtube, note]],
    ['type files', group({ path: 'type', value: ['files'] }), [pdf]],
    ['site without www, lower-cased', group({ path: 'site', value: ['youtube.com'] }), [youtube]],
    ['added by', group({ path: 'addedBy', value: ['u2'] }), [note]],
    [
      'favorite is_not',
      group({ path: 'favorite', operator: 'is_not', value: ['yes'] }),
      [youtube, note],
    ],
    ['extension', group({ path: 'ext', value: ['pdf'] }), [pdf]],
    ['saved in the last 7 days', group({ path: 'saved', value: ['7d'] }), [youtube]],
    ['saved in the last 90 days', group({ path: 'saved', value: ['90d'] }), [youtube, pdf]],
    ['saved in the last year', group({ path: 'saved', value: ['year'] }), drops],
  ])('%s', (_name, filters, expected) => {
    expect(kept(filters)).toEqual(expected);
  });
});

describe('time ranges', () => {
  test.each([
    ['today', new Date(2025, 5, 15).getTime()],
    ['7d', NOW - 7 * 86_400_000],
    ['30d', NOW - 30 * 86_400_000],
    ['90d', NOW - 90 * 86_400_000],
    ['year', NOW - 365 * 86_400_000],
    ['decade', null],
  ])('%s starts at %s', (range, start) => {
    expect(rangeStart(range, NOW)).toBe(start);
  });

  test('today begins at local midnight', () => {
    const justBefore = makeDrop({ savedAt: new Date(2025, 5, 14, 23, 59).toISOString() });
    const justAfter = makeDrop({ savedAt: new Date(2025, 5, 15, 0, 1).toISOString() });
    const test = compileFilters(group({ path: 'saved', value: ['today'] }), slugs, NOW);
    expect([justBefore, justAfter].filter(test ?? (() => true))).toEqual([justAfter]);
  });
});
