import { makeDrop } from './testing/makeDrop';
import { comesFirst, knownNewestFirst, markNewestFirst, withReplaced } from './dropOrder';

const drop = (id: string, savedAt: string) => makeDrop({ id, savedAt });

describe('newest-first lists', () => {
  test.each([
    ['later saved first', drop('b', '2025-02-01'), drop('a', '2025-01-01'), true],
    ['earlier saved first', drop('a', '2025-01-01'), drop('b', '2025-02-01'), false],
    ['same time, lower id first', drop('a', '2025-01-01'), drop('b', '2025-01-01'), true],
    ['same time, higher id first', drop('b', '2025-01-01'), drop('a', '2025-01-01'), false],
  ])('%s', (_, a, b, first) => {
    expect(comesFirst(a, b)).toBe(first);
  });

  test('a drop replaced in place keeps a known list known only when its time is the same', () => {
    const a = drop('a', '2025-02-01');
    const b = drop('b', '2025-01-01');
    const list = [a, b];
    markNewestFirst(list);

    const read = withReplaced(list, b, { ...b, reviewedAt: '2025-03-01' });
    expect(read.map((d) => d.id)).toEqual(['a', 'b']);
    expect(knownNewestFirst(read)).toBe(true);
    expect(knownNewestFirst(withReplaced(list, b, { ...b, savedAt: '2025-03-01' }))).toBe(false);
    expect(knownNewestFirst(withReplaced([a, b], b, { ...b }))).toBe(false);
  });
});
