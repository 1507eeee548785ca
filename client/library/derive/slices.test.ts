import { SLICE_SIZE } from '../../core/sync/slices';
import { slicedPass } from './slices';

const sum = () =>
  slicedPass<readonly number[], { total: number }, number>({
    length: (list) => list.length,
    start: () => ({ total: 0 }),
    step(tally, list, from, to) {
      for (let index = from; index < to; index += 1) tally.total += list[index] ?? 0;
    },
    finish: (tally) => tally.total,
    same: (a, b) => a === b,
  });

describe('passes in slices', () => {
  test('a short list is done at once; a long one later, with the same result, shared', async () => {
    const pass = sum();
    expect(pass([1, 2, 3])).toEqual({ value: 6 });

    const long = Array.from({ length: SLICE_SIZE * 2 + 5 }, () => 1);
    const outcome = pass(long);
    expect(pass(long)).toBe(outcome);
    if (!('pending' in outcome)) throw new Error('a long list is done in slices');
    await expect(outcome.pending).resolves.toBe(long.length);
  });

  test('a pass replaced by a newer list stops, and the newer one ends', async () => {
    const pass = sum();
    const first = pass(Array.from({ length: SLICE_SIZE * 3 }, () => 1));
    const second = pass(Array.from({ length: SLICE_SIZE * 2 }, () => 2));
    if (!('pending' in first) || !('pending' in second)) throw new Error('expected slices');
    await expect(first.pending).rejects.toThrow();
    await expect(second.pending).resolves.toBe(SLICE_SIZE * 4);
  });
});
