import type { Drop } from '../../core/model/drop';
import {
  knownNewestFirst,
  markNewestFirst,
  mergeNewestFirst,
  newestFirstIndex,
  sortNewestFirst,
  withReplaced,
} from '../../core/model/dropOrder';
import { changedDropMap } from '../../core/model/dropMap';
import { noteReplaced, withSwaps } from '../../core/model/replacedDrops';
import type { Library } from '../store/createLibrary';

// Every local change replaces the store's map and list whole, as loading does, so derived lists
// notice it by identity; the list keeps its known order, so no change costs a sort.

/** Puts changed copies of drops the store holds in their places; others are left out. */
export function replaceDrops(library: Library, next: readonly Drop[]): void {
  const { byId, drops } = library.access.read();
  const present = next.filter((drop) => byId.has(drop.id));
  if (present.length === 0) return;
  const map = changedDropMap(byId, present);
  if (present.length === 1) {
    const drop = present[0] as Drop;
    library.access.write({ byId: map, drops: withReplaced(drops, byId.get(drop.id), drop) });
    return;
  }
  const swaps = new Map<Drop, Drop>();
  for (const drop of present) swaps.set(byId.get(drop.id) as Drop, drop);
  const ordered = knownNewestFirst(drops);
  const list = withSwaps(
    drops,
    swaps,
    ordered ? (drop) => newestFirstIndex(drops, drop) : undefined,
  );
  noteReplaced(list, drops, swaps);
  // A patch never moves a drop in time.
  if (ordered) markNewestFirst(list);
  library.access.write({ byId: map, drops: list });
}

/** Takes drops out of the store. */
export function removeDrops(library: Library, ids: readonly string[]): void {
  const { byId, drops } = library.access.read();
  const gone = new Set(ids.filter((id) => byId.has(id)));
  if (gone.size === 0) return;
  const list = drops.filter((drop) => !gone.has(drop.id));
  if (knownNewestFirst(drops)) markNewestFirst(list);
  library.access.write({ byId: changedDropMap(byId, [], gone), drops: list });
}

/** Puts drops (back) into the store, each in its place by time; copies held replace theirs. */
export function insertDrops(library: Library, added: readonly Drop[]): void {
  if (added.length === 0) return;
  const { byId } = library.access.read();
  const fresh = added.filter((drop) => !byId.has(drop.id));
  replaceDrops(library, added);
  if (fresh.length === 0) return;
  const current = library.access.read();
  const map = changedDropMap(current.byId, fresh);
  sortNewestFirst(fresh);
  const list = knownNewestFirst(current.drops)
    ? mergeNewestFirst(current.drops, fresh)
    : [...fresh, ...current.drops];
  library.access.write({ byId: map, drops: list });
}

/** The Trash list changed, when it is loaded. */
export function updateTrash(library: Library, change: (trash: readonly Drop[]) => Drop[]): void {
  const { trash } = library.store.getState();
  if (trash !== null) library.store.setState({ trash: change(trash) });
}
