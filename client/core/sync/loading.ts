import { errorCode } from '../api/errors';
import { followActiveWorkspace, WORKSPACE_CHANGED } from '../api/workspaceTag';
import type { ServiceClient } from '../api/serviceClient';
import type { Drop } from '../model/drop';
import { comesFirst, knownNewestFirst, markNewestFirst } from '../model/dropOrder';
import type { Category, Project } from '../model/library';
import type { Status } from '../model/status';
import type { LibraryStoreAccess, LoadedLibrary } from './libraryStore';
import { inSlices, nextTask } from './slices';
import type { WriteBookkeeping } from './writeBookkeeping';

export type LoadingClient = Pick<
  ServiceClient,
  'listDrops' | 'listCategories' | 'listProjects' | 'status' | 'sync'
>;

export interface LoadContext {
  client: LoadingClient;
  store: LibraryStoreAccess;
  writes: WriteBookkeeping;
  /** Raised on every workspace switch; an answer read under another number is dropped. */
  generation(): number;
  /**
   * The service's copies of drops that a delta passed over while a write to them was in flight,
   * by id. The cursor has moved past them, so they are weighed again once the write has ended:
   * a write taken back leaves the drop older than the service's copy.
   */
  passedOver: Map<string, Drop>;
}

/**
 * The status when it is the shown workspace's. The service reports its active workspace there,
 * so one naming another workspace tells of a switch made elsewhere, which is followed instead.
 */
export function ownStatus(status: Status | null | undefined): Status | null {
  if (!status) return null;
  return followActiveWorkspace(status.workspace.id) ? null : status;
}

function byPosition<T extends Category | Project>(list: readonly T[] | null | undefined): T[] {
  return [...(list ?? [])].sort((a, b) => a.position - b.position);
}

function sameRecord(a: object, b: object): boolean {
  const keys = Object.keys(a);
  return (
    keys.length === Object.keys(b).length &&
    keys.every((key) => Object.is(a[key as keyof object], b[key as keyof object]))
  );
}

/**
 * The lists as read, or the shown ones when nothing in them changed: everything derived from a
 * list is kept on its identity, and a new copy of the same categories would make every view of
 * a large library be worked out again on each refresh.
 */
function keptIfSame<T extends Category | Project>(shown: readonly T[], read: T[]): readonly T[] {
  const same =
    shown.length === read.length && read.every((record, at) => sameRecord(record, shown[at] as T));
  return same ? shown : read;
}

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

/** Everything of the workspace at once, while the library has nothing to show yet. */
export async function fullLoad({ client, store, writes, generation }: LoadContext): Promise<void> {
  if (store.read().load !== 'ready') store.write({ load: 'loading' });
  const started = generation();
  try {
    const [list, categories, projects, read] = await Promise.all([
      client.listDrops(),
      client.listCategories(),
      client.listProjects(),
      client.status().catch(() => null),
    ]);
    if (generation() !== started) return;
    if (!list) throw new Error('no drop list');
    const status = ownStatus(read);
    // A list from the cache may say already that it is newest first.
    const known = knownNewestFirst(list.drops);
    const index = { byId: new Map<string, Drop>(), newestFirst: true, known };
    const indexed = await inSlices(
      list.drops.length,
      (from, to) => indexDrops(list.drops, from, to, index),
      () => generation() !== started,
    );
    if (!indexed) return;
    const { byId } = index;
    // Drops deleted but not sent yet stay away: there are few of them, against every drop.
    for (const id of writes.heldIds()) byId.delete(id);
    // The list itself when every drop made it in: no copy of a large list.
    const drops = byId.size === list.drops.length ? list.drops : [...byId.values()];
    if (index.newestFirst) markNewestFirst(drops);
    const sortedProjects = byPosition(projects);
    const change: Partial<LoadedLibrary> = {
      byId,
      drops,
      serverTime: list.serverTime,
      categories: byPosition(categories),
      projects: sortedProjects,
      ...(status ? { status } : {}),
      load: 'ready',
      loadError: null,
    };
    // The list to show is made in one task and drawn in the next: never both in one.
    store.prepare?.(change);
    await nextTask();
    if (generation() !== started) return;
    store.write(change);
    store.loadIconSets?.(sortedProjects);
    store.loadTrashOnce?.();
  } catch (error) {
    const code = errorCode(error);
    // A workspace switched elsewhere is being followed: the next workspace loads instead.
    if (generation() !== started || store.read().load === 'ready' || code === WORKSPACE_CHANGED) {
      return;
    }
    store.write({ load: 'error', loadError: code });
  }
}

/**
 * The list after a delta: the old list in its order (changed drops replaced, deleted ones gone),
 * new ones first, fresh first. A list known to be fresh first stays known so when no drop
 * moved in time and the new ones are no older than the old first one: no walk to check it.
 */
function listAfterDelta(
  byId: ReadonlyMap<string, Drop>,
  added: Drop[],
  moved: boolean,
  before: readonly Drop[],
): Drop[] {
  // A delta naming a new drop twice keeps its last copy, as the map does.
  const fresh = added.map((drop) => byId.get(drop.id) ?? drop);
  fresh.sort((a, b) => (comesFirst(a, b) ? -1 : 1));
  const list = [...fresh];
  for (const drop of before) {
    const now = byId.get(drop.id);
    if (now) list.push(now);
  }
  const oldest = fresh.at(-1);
  const first = list[fresh.length];
  if (!moved && knownNewestFirst(before) && (!oldest || !first || comesFirst(oldest, first))) {
    markNewestFirst(list);
  }
  return list;
}

/**
 * What changed since the last answer. Drops that local writes own are left alone: a write in
 * flight, a deletion held back, or a copy no newer than the one shown (a delta read before a
 * write finished must not put the older copy back).
 */
export async function deltaRefresh(
  { client, store, writes, generation, passedOver }: LoadContext,
  lists: boolean,
): Promise<void> {
  const { serverTime } = store.read();
  const started = generation();
  try {
    const [delta, categories, projects] = await Promise.all([
      client.listDrops(serverTime === null ? undefined : { updatedSince: serverTime }),
      lists ? client.listCategories() : undefined,
      lists ? client.listProjects() : undefined,
    ]);
    if (generation() !== started || !delta) return;
    const current = store.read();
    let byId: Map<string, Drop> | null = null;
    const added: Drop[] = [];
    let moved = false;
    // Copies passed over before come first, so a newer copy in this delta wins over them; one
    // of a drop no longer shown stays away (a local change took it out, the service says why).
    const weighed: Drop[] = [];
    for (const [id, drop] of passedOver) {
      if (writes.writesInFlight(id) > 0) continue;
      passedOver.delete(id);
      if (current.byId.has(id)) weighed.push(drop);
    }
    for (const drop of [...weighed, ...delta.drops]) {
      if (writes.writesInFlight(drop.id) > 0) {
        passedOver.set(drop.id, drop);
        continue;
      }
      if (writes.isHeld(drop.id)) continue;
      const shown = current.byId.get(drop.id);
      if (shown && shown.updatedAt >= drop.updatedAt) continue;
      byId ??= new Map(current.byId);
      if (!byId.has(drop.id)) added.push(drop);
      else if (shown?.savedAt !== drop.savedAt) moved = true;
      byId.set(drop.id, drop);
    }
    for (const id of delta.deletedIds) {
      passedOver.delete(id);
      if (!current.byId.has(id)) continue;
      byId ??= new Map(current.byId);
      byId.delete(id);
    }
    const change: Partial<LoadedLibrary> = { serverTime: delta.serverTime };
    if (byId) {
      change.byId = byId;
      change.drops = listAfterDelta(byId, added, moved, current.drops);
    }
    if (categories) {
      const kept = keptIfSame(current.categories, byPosition(categories));
      if (kept !== current.categories) change.categories = kept;
    }
    if (projects && writes.projectCreationsInFlight() === 0) {
      const kept = keptIfSame(current.projects, byPosition(projects));
      if (kept !== current.projects) change.projects = kept;
    }
    store.write(change);
    if (change.projects) store.loadIconSets?.(change.projects);
    store.pruneSelection();
  } catch {
    // The next tick tries again; the library keeps what it shows.
  }
}
