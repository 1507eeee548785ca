/**
 * The place among rows that a pointer at `y` points to: the number of rows whose vertical
 * middle lies above it.
 */
export function boundaryAt(middles: readonly number[], y: number): number {
  return middles.filter((middle) => middle < y).length;
}

/** The index a row from `from` lands at when dropped at `boundary`: its own place is gone. */
export function landingIndex(boundary: number, from: number): number {
  return boundary > from ? boundary - 1 : boundary;
}
