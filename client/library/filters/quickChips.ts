import type { Drop } from '../../core/model/drop';
import { bump } from '../derive/counts';
import { slicedPass } from '../derive/slices';

export const MAX_CANDIDATES = 12;
const ROW_RESERVE = 24 + 12 + 96;
const GAP = 6;

/** Tags with how many drops of the list carry them: most first, ties by name. */
export const tagUses = slicedPass<readonly Drop[], Map<string, number>, [string, number][]>({
  length: (drops) => drops.length,
  start: () => new Map(),
  step(uses, drops, from, to) {
    for (let index = from; index < to; index += 1) {
      for (const tag of (drops[index] as Drop).tags) bump(uses, tag);
    }
  },
  finish: (uses) =>
    [...uses].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0)),
  same: (a, b) => a === b,
  mend: {
    list: (drops) => drops,
    sameBesidesList: () => true,
    count: (uses, _drops, drop, by) => {
      for (const tag of drop.tags) bump(uses, tag, by);
    },
  },
});

/** The active tags first, then the list's tags by use; twelve in all, or every active one. */
export function candidateTags(uses: readonly [string, number][], active: readonly string[]) {
  const rest = uses.map(([tag]) => tag).filter((tag) => !active.includes(tag));
  return [...active, ...rest].slice(0, Math.max(MAX_CANDIDATES, active.length));
}

/**
 * How many chips fit in the row: each takes its width and a gap, in order, until one does not
 * fit; the active ones always show.
 */
export function chipsThatFit(
  widths: readonly number[],
  rowWidth: number,
  newChipWidth: number | null,
  activeCount: number,
): number {
  let room = rowWidth - ROW_RESERVE - (newChipWidth === null ? 0 : newChipWidth + GAP);
  let shown = 0;
  for (const width of widths) {
    if (width + GAP > room) break;
    room -= width + GAP;
    shown += 1;
  }
  return Math.max(shown, activeCount);
}
