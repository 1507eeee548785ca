import type { Drop } from '../../core/model/drop';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { Ranking } from './ranking';
import { rank } from './searcher';

const day = (n: number) => `2025-02-${String(n).padStart(2, '0')}T00:00:00.000Z`;

/** Each drop's score for the query, ranked among `drops`. */
function scores(drops: readonly Drop[], query: string): Record<string, number> {
  const ranking = new Ranking(drops, query, null);
  ranking.run(Infinity);
  return Object.fromEntries(
    (ranking.result ?? []).map((drop, at) => [
      drop.id,
      Number((ranking.scores[at] as number).toFixed(2)),
    ]),
  );
}

const ids = (list: readonly Drop[]) => list.map((drop) => drop.id);

describe('scoring a drop', () => {
  test.each<[string, Partial<Drop>, string, number]>([
    ['a word standing alone in the title', { title: 'Tea time' }, 'tea', 12],
    ['a word starting a word', { title: 'Teapot' }, 'tea', 9.6],
    ['a word inside a word', { title: 'Steam' }, 'tea', 4.8],
    ['each field weighs once', { title: 'Tea', summary: 'tea, tea', note: 'more tea' }, 'tea', 21],
    ['tags', { tags: ['travel'] }, 'travel', 9],
    [
      'the author by handle',
      { author: { name: 'Ann Lee', handle: '@annlee', avatarUrl: null } },
      'annlee',
      7,
    ],
    ['categories', { categories: ['recipes'] }, 'recipes', 3],
    [
      'the link, the platform and the site name',
      { url: 'https://www.youtube.com/watch?v=1', platform: 'youtube' },
      'youtube',
      2 + 1 + 6,
    ],
    ['the host as a site name', { url: 'https://news.example.org/a' }, 'news.example.org', 2 + 6],
    ['only 40 occurrences are graded in a field', { text: `${'xab '.repeat(45)}ab` }, 'ab', 1.2],
    ['two words and their phrase', { title: 'New York trip' }, 'new york', 12 + 12 + 12],
    ['accents fold away', { title: 'Crème brûlée' }, 'CREME brulee', 36],
    ['a Korean word through its stem', { title: '카페 투어' }, '카페에서', 12 * 0.9],
    ['a misspelt word through a near word', { title: 'Best restaurant' }, 'restaurnt', 12 * 0.6],
    ['a single letter, from its table', { title: 'A b c', summary: 'about' }, 'a', 12 + 5 * 0.8],
  ])('%s', (_name, fields, query, score) => {
    expect(scores([makeDrop({ id: 'd', ...fields })], query)).toEqual({
      d: Number(score.toFixed(2)),
    });
  });

  test('a word found somewhere has no stand-ins, even where it is missing', () => {
    const drops = [
      makeDrop({ id: 'near', title: 'restaurant' }),
      makeDrop({ id: 'exact', note: 'restaurnt' }),
    ];
    expect(scores(drops, 'restaurnt')).toEqual({ exact: 4 });
  });

  test('a misspelt word among right ones finds the drops with all of them', () => {
    const drops = [
      makeDrop({ id: 'both', title: 'Seoul restaurant guide' }),
      makeDrop({ id: 'one', title: 'Seoul guide' }),
    ];
    expect(scores(drops, 'seoul restaurnt')).toEqual({ both: 19.2 });
  });
});

describe('ranking a list', () => {
  const newest = makeDrop({ id: 'newest', title: 'Notes on tea', savedAt: day(9) });
  const draft = makeDrop({ id: 'draft', title: 'Draft notes', savedAt: day(8) });
  const older = makeDrop({ id: 'older', summary: 'notes', savedAt: day(3) });
  const oldest = makeDrop({ id: 'oldest', title: 'Notes to self', savedAt: day(1) });
  const other = makeDrop({ id: 'other', title: 'Other - things', savedAt: day(5) });
  const list = [newest, draft, other, older, oldest];

  test.each<[string, string, string[]]>([
    [
      'an excluded word leaves out the drops with it',
      '-draft notes',
      ['newest', 'oldest', 'older'],
    ],
    ['a lone hyphen is a word', '-', ['other']],
    ['every word must match', 'notes tea', ['newest']],
    [
      'exclude words alone keep the rest, newest first',
      '-draft',
      ['newest', 'other', 'older', 'oldest'],
    ],
    ['nothing matches', 'zebra', []],
  ])('%s', (_name, query, expected) => {
    expect(ids(rank(list, query))).toEqual(expected);
    // A list in another order ranks the same.
    expect(ids(rank([...list].reverse(), query))).toEqual(expected);
  });

  test('a query with no words leaves the list as it is', () => {
    expect(rank(list, ' # ')).toBe(list);
  });

  test('equal scores go newest first, however long the list and whatever its order', () => {
    const many = Array.from({ length: 700 }, (_, at) =>
      makeDrop({
        id: `d${at}`,
        title: at % 3 === 0 ? 'blue sky' : at % 3 === 1 ? 'bluebird' : 'deep blue sea',
        savedAt: new Date(Date.UTC(2025, 0, 1) + at * 60_000).toISOString(),
      }),
    );
    const newestFirst = [...many].reverse();
    const shuffled = [...many].sort((a, b) => a.id.length - b.id.length || (a.id < b.id ? -1 : 1));
    const ranked = ids(rank(newestFirst, 'blue'));
    expect(ids(rank(shuffled, 'blue'))).toEqual(ranked);
    // Standing alone first, then starting a word; newest first within each.
    const grade = (id: string) => (Number(id.slice(1)) % 3 === 1 ? 1 : 0);
    expect(ranked.map(grade)).toEqual([...ranked].map(grade).sort((a, b) => a - b));
    const standing = ranked.filter((id) => grade(id) === 0).map((id) => Number(id.slice(1)));
    expect(standing).toEqual([...standing].sort((a, b) => b - a));
  });
});
