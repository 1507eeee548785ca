import { describe, expect, test } from 'vitest';
import { boundaryAt, landingIndex } from './reorder';

// Five rows of 30 pixels from the top: middles at 15, 45, 75, 105, 135.
const MIDDLES = [15, 45, 75, 105, 135];

describe('where a dragged row lands', () => {
  test.each([
    // pointer y, row dragged, index it lands at
    [0, 2, 0],
    [44, 2, 1],
    [60, 2, 2],
    [90, 2, 2],
    [120, 2, 3],
    [400, 2, 4],
    [60, 0, 1],
    [10, 4, 0],
  ])('a pointer at %i moving row %i lands it at %i', (y, from, index) => {
    expect(landingIndex(boundaryAt(MIDDLES, y), from)).toBe(index);
  });
});
