import type { Drop, DropList } from '../model/drop';
import { comesFirst, knownNewestFirst, markNewestFirst } from '../model/dropOrder';
import type { LoadedLibrary } from './libraryStore';
import { inSlices } from './slices';
import type { WriteBookkeeping } from './writeBookkeeping';

/**
 * Adds the drops from `from` to `to` to the index, noting whether the list is still newest
 * first: the walk is made anyway, and a list known to be in order is never sorted again.
 */
function indexDrops(
  drops: readonly Drop[],
  from: number,
  to: number,
  index: { byId: Map<string, Drop>; newestFirst: boolean; known: boolean },
): void {
  for (let at = from; at < to; at += 1) {
    const drop = drops[at] as Drop;
    index.byId.set(drop.id, drop);
    if (!index.known && index.newestFirst && at > 0 && !comesFirst(drops[at - 1] as Drop, drop)) {
      index.newestFirst = false;
    }
  }
}

/**
 * A list as the store holds it, indexed a slice per task: drops deleted but not sent yet stay
 * away. Null when `stop` ended the walk.
 */
export async function indexList(
  list: DropList,
  writes: WriteBookkeeping,
  stop: () => boolean,
): Promise<Pick<LoadedLibrary, 'byId' | 'drops'> | null> {
  // A list from the cache may say already that it is newest first.
  const known = knownNewestFirst(list.drops);
  const index = { byId: new Map<string, Drop>(), newestFirst: true, known };
  const step = (from: number, to: number) => indexDrops(list.drops, from, to, index);
  if (!(await inSlices(list.drops.length, step, stop))) return null;
  const { byId } = index;
  // There are few held deletions, against every drop.
  for (const id of writes.heldIds()) byId.delete(id);
  // The list itself when every drop made it in: no copy of a large list.
  const drops = byId.size === list.drops.length ? list.drops : [...byId.values()];
  if (index.newestFirst) markNewestFirst(drops);
  return { byId, drops };
}
