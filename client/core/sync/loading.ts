import { errorCode } from '../api/errors';
import { followActiveWorkspace, WORKSPACE_CHANGED } from '../api/workspaceTag';
import type { ServiceClient } from '../api/serviceClient';
import type { DropListParts } from '../cache/cachedDropList';
import type { Drop } from '../model/drop';
import { knownNewestFirst, mergeNewestFirst, sortNewestFirst } from '../model/dropOrder';
import { changedDropMap } from '../model/dropMap';
import type { Category, Project } from '../model/library';
import type { Status } from '../model/status';
import type { LibraryStoreAccess, LoadedLibrary } from './libraryStore';
import { indexList } from './indexList';
import { takeRest, type ArrivingRest } from './restLoading';
import { nextTask } from './slices';
import type { WriteBookkeeping } from './writeBookkeeping';

export type LoadingClient = Pick<
  ServiceClient,
  'listDrops' | 'listCategories' | 'listProjects' | 'status' | 'sync'
> & {
  /** The drop list in parts, where a cache can hand its first part over before the rest. */
  listDropsInParts?(): Promise<DropListParts | undefined>;
};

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
  /** The rest of a cached list being taken in behind the drops shown, while it is. */
  arriving: ArrivingRest | null;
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

/** The drop list in parts where the client hands it over so, else whole. */
async function openDrops(client: LoadingClient): Promise<DropListParts | undefined> {
  if (client.listDropsInParts) return client.listDropsInParts();
  const list = await client.listDrops();
  return list ? { first: list } : undefined;
}

/**
 * The first part of a list to show before its rest is in: a list that is not newest first is
 * taken in whole first, as its later parts would move the rows already shown.
 */
async function firstToShow(
  { first, rest }: DropListParts,
  stop: () => boolean,
): Promise<DropListParts | null> {
  if (!rest || knownNewestFirst(first.drops)) return { first, rest };
  const drops = [...first.drops];
  for (let part = await rest.next(); part !== null; part = await rest.next()) {
    if (stop()) {
      rest.stop();
      return null;
    }
    for (const drop of part) drops.push(drop);
  }
  return { first: { ...first, drops } };
}

/**
 * Everything of the workspace at once, while the library has nothing to show yet. A list the
 * cache hands over in parts shows its first part at once; the rest is taken in behind it.
 */
export async function fullLoad(context: LoadContext): Promise<void> {
  const { client, store, writes, generation } = context;
  if (store.read().load !== 'ready') store.write({ load: 'loading' });
  const started = generation();
  const stale = () => generation() !== started;
  try {
    const [opened, categories, projects, read] = await Promise.all([
      openDrops(client),
      client.listCategories(),
      client.listProjects(),
      client.status().catch(() => null),
    ]);
    if (stale()) {
      opened?.rest?.stop();
      return;
    }
    if (!opened) throw new Error('no drop list');
    const status = ownStatus(read);
    const shown = await firstToShow(opened, stale);
    const indexed = shown && (await indexList(shown.first, writes, stale));
    if (!shown || !indexed) {
      opened.rest?.stop();
      return;
    }
    const sortedProjects = byPosition(projects);
    const change: Partial<LoadedLibrary> = {
      ...indexed,
      serverTime: shown.first.serverTime,
      categories: byPosition(categories),
      projects: sortedProjects,
      ...(status ? { status } : {}),
      load: 'ready',
      loadError: null,
      partial: shown.rest !== undefined,
    };
    // The list to show is made in tasks of its own and drawn in the next: never both in one.
    await store.prepare?.(change);
    await nextTask();
    if (stale()) {
      shown.rest?.stop();
      return;
    }
    store.write(change);
    if (shown.rest) void takeRest(context, shown.rest, started);
    store.loadIconSets?.(sortedProjects);
    store.loadTrashOnce?.();
  } catch (error) {
    const code = errorCode(error);
    // A workspace switched elsewhere is being followed: the next workspace loads instead.
    if (stale() || store.read().load === 'ready' || code === WORKSPACE_CHANGED) {
      return;
    }
    store.write({ load: 'error', loadError: code });
  }
}

/**
 * The list after a delta: the old list in its order, changed drops replaced and deleted ones
 * gone. In a newest-first list, new drops and drops whose time changed are merged into their
 * place, so the list stays known newest first with no sort; in another list they come first.
 */
function listAfterDelta(
  byId: ReadonlyMap<string, Drop>,
  placed: ReadonlySet<string>,
  before: Pick<LoadedLibrary, 'byId' | 'drops'>,
): Drop[] {
  const ordered = knownNewestFirst(before.drops);
  const kept: Drop[] = [];
  for (const drop of before.drops) {
    const now = byId.get(drop.id);
    if (now && !(ordered && placed.has(drop.id))) kept.push(now);
  }
  // A delta naming a drop twice keeps its last copy, as the map does.
  const fresh = [...placed]
    .filter((id) => ordered || !before.byId.has(id))
    .map((id) => byId.get(id) as Drop);
  sortNewestFirst(fresh);
  return ordered ? mergeNewestFirst(kept, fresh) : [...fresh, ...kept];
}

/**
 * What changed since the last answer. Drops that local writes own are left alone: a write in
 * flight, a deletion held back, or a copy no newer than the one shown (a delta read before a
 * write finished must not put the older copy back).
 */
export async function deltaRefresh(context: LoadContext, lists: boolean): Promise<void> {
  const { client, store, writes, generation, passedOver } = context;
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
    const put = new Map<string, Drop>();
    const removed = new Set<string>();
    // New drops, and drops whose time changed: they take a new place in the list.
    const placed = new Set<string>();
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
      if (shown?.savedAt !== drop.savedAt) placed.add(drop.id);
      put.set(drop.id, drop);
    }
    for (const id of delta.deletedIds) {
      passedOver.delete(id);
      placed.delete(id);
      // A part still to come may hold the drop: it must not come back with it.
      context.arriving?.removed.add(id);
      if (!current.byId.has(id) && !put.has(id)) continue;
      put.delete(id);
      removed.add(id);
    }
    const change: Partial<LoadedLibrary> = { serverTime: delta.serverTime };
    if (put.size > 0 || removed.size > 0) {
      const byId = changedDropMap(current.byId, put.values(), removed);
      change.byId = byId;
      change.drops = listAfterDelta(byId, placed, current);
    }
    if (categories && writes.listWritesInFlight('categories') === 0) {
      const kept = keptIfSame(current.categories, byPosition(categories));
      if (kept !== current.categories) change.categories = kept;
    }
    if (projects && writes.listWritesInFlight('projects') === 0) {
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
