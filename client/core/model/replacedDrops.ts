import type { Drop } from './drop';

// The list before is held weakly: a note must not keep every list the library ever had.
const replacements = new WeakMap<
  readonly Drop[],
  { from: WeakRef<readonly Drop[]>; swaps: ReadonlyMap<Drop, Drop> }
>();

/**
 * Notes that `list` is `from` with the drops of `swaps` replaced, nothing else moved: what is
 * worked out from a list of 100,000 drops can then be mended instead of made again.
 */
export function noteReplaced(
  list: readonly Drop[],
  from: readonly Drop[],
  swaps: ReadonlyMap<Drop, Drop>,
): void {
  replacements.set(list, { from: new WeakRef(from), swaps });
}

/** Replacements followed back from a list before it is given up. */
const MAX_STEPS = 8;

/**
 * The drops of `earlier` replaced to make `list`, each with its copy in `list`, when `list` was
 * made from `earlier` by replacing drops in one or a few steps (a list shown late may skip one
 * that came between); undefined when it was not.
 */
export function replacedSince(
  list: readonly Drop[],
  earlier: readonly Drop[],
): ReadonlyMap<Drop, Drop> | undefined {
  const steps: ReadonlyMap<Drop, Drop>[] = [];
  for (let at = list; at !== earlier;) {
    const note = steps.length < MAX_STEPS ? replacements.get(at) : undefined;
    const from = note?.from.deref();
    if (!note || !from) return undefined;
    steps.unshift(note.swaps);
    at = from;
  }
  if (steps.length === 1) return steps[0];
  // A drop replaced twice goes from its first copy straight to its last.
  const swaps = new Map<Drop, Drop>();
  const firstOf = new Map<Drop, Drop>();
  for (const step of steps) {
    for (const [before, after] of step) {
      const first = firstOf.get(before) ?? before;
      firstOf.delete(before);
      swaps.set(first, after);
      firstOf.set(after, first);
    }
  }
  return swaps;
}

/** Drops of a list one search for a drop's place costs about as much as looking up. */
const SEARCH_COST = 32;

/**
 * `list` with the drops of `swaps` replaced, each found by identity: where `find` answers a
 * drop's place (-1 when it cannot), by it; else, for a few drops, one by one; else, and when
 * so many drops are replaced that searching costs more, by a lookup for every drop of the list.
 */
export function withSwaps(
  list: readonly Drop[],
  swaps: ReadonlyMap<Drop, Drop>,
  find?: (drop: Drop) => number,
): Drop[] {
  const searched = find && swaps.size * SEARCH_COST < list.length ? find : undefined;
  const search = searched ?? (swaps.size <= 8 ? (drop: Drop) => list.indexOf(drop) : null);
  if (search) {
    const copy = [...list];
    let found = true;
    for (const [before, after] of swaps) {
      const at = search(before);
      if (list[at] === before) copy[at] = after;
      else found = found && !searched;
    }
    if (found) return copy;
  }
  return list.map((drop) => swaps.get(drop) ?? drop);
}
