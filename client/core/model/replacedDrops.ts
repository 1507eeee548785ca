import type { Drop } from './drop';

/** How a list of drops was made from the one before it: changed copies put in their places. */
export interface Replacement {
  from: readonly Drop[];
  /** Each drop of `from` that was replaced, with its copy. */
  swaps: ReadonlyMap<Drop, Drop>;
}

const replacements = new WeakMap<readonly Drop[], Replacement>();

/**
 * Notes that `list` is `from` with the drops of `swaps` replaced, nothing else moved: what is
 * worked out from a list of 100,000 drops can then be mended instead of made again.
 */
export function noteReplaced(
  list: readonly Drop[],
  from: readonly Drop[],
  swaps: ReadonlyMap<Drop, Drop>,
): void {
  replacements.set(list, { from, swaps });
}

/** How `list` was made from the list before it, when it was made by replacing drops. */
export function replacementOf(list: readonly Drop[]): Replacement | undefined {
  return replacements.get(list);
}

/**
 * `list` with the drops of `swaps` replaced, each found by identity: where `find` answers a
 * drop's place (-1 when it cannot), by it; else, for a few drops, one by one; else by a lookup
 * for every drop of the list.
 */
export function withSwaps(
  list: readonly Drop[],
  swaps: ReadonlyMap<Drop, Drop>,
  find?: (drop: Drop) => number,
): Drop[] {
  const search = find ?? (swaps.size <= 8 ? (drop: Drop) => list.indexOf(drop) : null);
  if (search) {
    const copy = [...list];
    let found = true;
    for (const [before, after] of swaps) {
      const at = search(before);
      if (list[at] === before) copy[at] = after;
      else found = found && !find;
    }
    if (found) return copy;
  }
  return list.map((drop) => swaps.get(drop) ?? drop);
}
