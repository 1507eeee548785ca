import type { ViewKey } from './viewKey';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { viewTally } from './viewTally';

describe('the view tally', () => {
  const drops = [
    makeDrop({ platform: 'x', reviewedAt: null }),
    makeDrop({ platform: 'x', reviewedAt: null, archived: true }),
    makeDrop({ platform: 'web', favorite: true }),
    makeDrop({ platform: 'x', favorite: true, reviewedAt: null }),
  ];
  const trash = [makeDrop({ reviewedAt: null }), makeDrop({})];

  // New counts unread drops that are not archived, in the view before narrowing.
  test.each<[ViewKey, number, number]>([
    ['all', 3, 2],
    ['archive', 1, 0],
    ['favorites', 2, 1],
    ['platform:x', 3, 2],
    ['trash', 2, 1],
    ['tags', 0, 0],
  ])('%s holds %i drops, %i of them new', (view, total, unread) => {
    const outcome = viewTally({ drops, trash, view, categories: [] });
    expect(outcome).toEqual({ value: { total, unread } });
  });

  test('asked again for the same store, it answers the very same outcome, a Trash not fetched too', () => {
    // The store's selectors ask on every change: a new answer each time would render forever.
    const categories: never[] = [];
    for (const state of [
      { drops, trash: null, view: 'trash' as const, categories },
      { drops, trash, view: 'all' as const, categories },
    ]) {
      expect(viewTally(state)).toBe(viewTally(state));
    }
  });

  test('a view of many drops is counted a slice per task', async () => {
    const many = Array.from({ length: 25_000 }, (_, i) =>
      makeDrop({ reviewedAt: i % 5 ? '2025-01-01T00:00:00.000Z' : null }),
    );
    const outcome = viewTally({ drops: many, trash: null, view: 'all', categories: [] });
    expect('pending' in outcome && (await outcome.pending)).toEqual({
      total: 25_000,
      unread: 5_000,
    });
  });
});
