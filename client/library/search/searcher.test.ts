import type { Drop } from '../../core/model/drop';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { createSearcher, rank } from './searcher';

const WORDS = 'seoul café restaurant draft notes 카페 서울 review tea blue a x 9 restaurants'.split(
  ' ',
);

/** Drops made of the words above, newest first, the same on every run. */
function library(count: number): Drop[] {
  let seed = 7;
  const next = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff;
  const text = (length: number) =>
    Array.from({ length }, () => WORDS[Math.floor(next() * WORDS.length)]).join(' ');
  return Array.from({ length: count }, (_, at) =>
    makeDrop({
      id: `d${at}`,
      title: text(3),
      summary: at % 2 ? text(6) : null,
      tags: at % 5 ? [] : [text(1)],
      savedAt: new Date(Date.UTC(2025, 0, 1) - at * 60_000).toISOString(),
    }),
  );
}

const typed = (text: string) =>
  Array.from({ length: text.length }, (_, at) => text.slice(0, at + 1));

describe('a searcher', () => {
  const drops = library(400);

  test('typing on, deleting and slipping rank as each query would afresh', async () => {
    const searcher = createSearcher();
    // Ranked within the keystroke, else finished a slice per task.
    const ranked = async (query: string) =>
      searcher.tryRank(drops, query) ??
      ((await searcher.prepare(drops, query)) && searcher.tryRank(drops, query));
    const queries = [
      ...typed('restaurant'),
      'restaurants',
      'restaurant',
      'resta',
      ...typed('seoul café'),
      ...typed('-draft notes'),
      '카페',
      '카페에서',
      ...typed('restaurnt'),
      'x',
      'x 9',
    ];
    for (const query of queries) {
      expect(await ranked(query), query).toEqual(rank([...drops], query));
    }
  });

  describe('when a keystroke has no time left', () => {
    let clock = 0;
    beforeEach(() => {
      // Every look at the clock finds the keystroke's time spent.
      vi.spyOn(performance, 'now').mockImplementation(() => (clock += 1000));
    });
    afterEach(() => vi.restoreAllMocks());

    test('it answers null, finishes a slice per task, and then answers at once', async () => {
      const searcher = createSearcher();
      expect(searcher.tryRank(drops, 'tea')).toBeNull();
      expect(await searcher.prepare(drops, 'tea')).toBe(true);
      expect(searcher.tryRank(drops, 'tea')).toEqual(rank(drops, 'tea'));
    });

    test('making the entries ahead never stops a ranking under way', async () => {
      const searcher = createSearcher();
      searcher.tryRank(drops, 'tea');
      const ranking = searcher.prepare(drops, 'tea');
      expect(await searcher.warm(drops)).toBe(false);
      expect(await ranking).toBe(true);
      expect(await searcher.warm(drops)).toBe(true);
    });

    test('a newer query takes over from the one being finished', async () => {
      const searcher = createSearcher();
      searcher.tryRank(drops, 'tea');
      const older = searcher.prepare(drops, 'tea');
      searcher.tryRank(drops, 'blue');
      const newer = searcher.prepare(drops, 'blue');
      expect(await older).toBe(false);
      expect(await newer).toBe(true);
    });
  });
});
