import type { Drop } from './drop';
import { noteReplaced } from './replacedDrops';

/** Lists of drops seen to be newest first (later saved first, equal times by id). */
const newestFirst = new WeakSet<readonly Drop[]>();

/** Whether `a` may stand before `b` in a newest-first list. */
export function comesFirst(a: Drop, b: Drop): boolean {
  return a.savedAt > b.savedAt || (a.savedAt === b.savedAt && a.id <= b.id);
}

/**
 * Notes that `list` is newest first, as whoever built it saw while walking it anyway; the list
 * is never changed afterwards (lists of the store are replaced, not edited).
 */
export function markNewestFirst(list: readonly Drop[]): void {
  newestFirst.add(list);
}

/** Whether `list` is newest first: known, or seen in one walk, which is then noted. */
export function isNewestFirst(list: readonly Drop[]): boolean {
  if (newestFirst.has(list)) return true;
  for (let at = 1; at < list.length; at += 1) {
    if (!comesFirst(list[at - 1] as Drop, list[at] as Drop)) return false;
  }
  newestFirst.add(list);
  return true;
}

/**
 * Where `drop` stands in `list`, between `from` and `to`, a newest-first stretch: found by its
 * time and id in a few steps, and -1 when it is not there.
 */
export function newestFirstIndex(
  list: readonly Drop[],
  drop: Drop,
  from = 0,
  to = list.length,
): number {
  let low = from;
  let high = to;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (comesFirst(list[middle] as Drop, drop) && list[middle] !== drop) low = middle + 1;
    else high = middle;
  }
  return list[low] === drop ? low : -1;
}

/** Whether `list` is known to be newest first, without walking it. */
export function knownNewestFirst(list: readonly Drop[]): boolean {
  return newestFirst.has(list);
}

/**
 * The list with `next` in the place of the drop of the same id, found by identity so that no
 * drop is read; it stays known newest first when the list was and the drop's time is the same.
 */
export function withReplaced(list: readonly Drop[], current: Drop | undefined, next: Drop): Drop[] {
  const copy = [...list];
  const at = current ? copy.indexOf(current) : -1;
  if (at < 0) copy.push(next);
  else {
    copy[at] = next;
    noteReplaced(copy, list, new Map([[current as Drop, next]]));
  }
  if (at >= 0 && current?.savedAt === next.savedAt && knownNewestFirst(list)) {
    markNewestFirst(copy);
  }
  return copy;
}

/** Sorts `list` newest first, in place, and notes it. */
export function sortNewestFirst(list: Drop[]): Drop[] {
  list.sort((a, b) => (comesFirst(a, b) ? -1 : 1));
  markNewestFirst(list);
  return list;
}

/**
 * Two newest-first lists as one newest-first list, in one walk: drops that arrive, or move in
 * time, take their place in a large list without the whole list being sorted again.
 */
export function mergeNewestFirst(a: readonly Drop[], b: readonly Drop[]): Drop[] {
  const lastA = a.at(-1);
  const firstB = b[0];
  let merged: Drop[];
  if (!lastA || !firstB || comesFirst(lastA, firstB)) merged = a.concat(b);
  else {
    merged = [];
    let i = 0;
    let j = 0;
    while (i < a.length && j < b.length) {
      const left = a[i] as Drop;
      const right = b[j] as Drop;
      if (comesFirst(left, right)) {
        merged.push(left);
        i += 1;
      } else {
        merged.push(right);
        j += 1;
      }
    }
    for (; i < a.length; i += 1) merged.push(a[i] as Drop);
    for (; j < b.length; j += 1) merged.push(b[j] as Drop);
  }
  markNewestFirst(merged);
  return merged;
}
