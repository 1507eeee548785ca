import { errorCode } from '../api/errors';
import type { ServiceClient } from '../api/serviceClient';
import type { Drop } from '../model/drop';
import type { Category, Project } from '../model/library';
import type { LibraryStoreAccess, LoadedLibrary } from './libraryStore';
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
}

function byPosition<T extends Category | Project>(list: readonly T[] | null | undefined): T[] {
  return [...(list ?? [])].sort((a, b) => a.position - b.position);
}

/** Everything of the workspace at once, while the library has nothing to show yet. */
export async function fullLoad({ client, store, writes, generation }: LoadContext): Promise<void> {
  if (store.read().load !== 'ready') store.write({ load: 'loading' });
  const started = generation();
  try {
    const [list, categories, projects, status] = await Promise.all([
      client.listDrops(),
      client.listCategories(),
      client.listProjects(),
      client.status().catch(() => null),
    ]);
    if (generation() !== started) return;
    if (!list) throw new Error('no drop list');
    const byId = new Map<string, Drop>();
    for (const drop of list.drops) byId.set(drop.id, drop);
    // Drops deleted but not sent yet stay away: there are few of them, against every drop.
    for (const id of writes.heldIds()) byId.delete(id);
    const sortedProjects = byPosition(projects);
    store.write({
      byId,
      // The list itself when every drop made it in: no copy of a large list.
      drops: byId.size === list.drops.length ? list.drops : [...byId.values()],
      serverTime: list.serverTime,
      categories: byPosition(categories),
      projects: sortedProjects,
      ...(status ? { status } : {}),
      load: 'ready',
      loadError: null,
    });
    store.loadIconSets?.(sortedProjects);
    store.loadTrashOnce?.();
  } catch (error) {
    if (generation() !== started || store.read().load === 'ready') return;
    store.write({ load: 'error', loadError: errorCode(error) });
  }
}

/**
 * What changed since the last answer. Drops that local writes own are left alone: a write in
 * flight, a deletion held back, or a copy no newer than the one shown (a delta read before a
 * write finished must not put the older copy back).
 */
export async function deltaRefresh(
  { client, store, writes, generation }: LoadContext,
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
    for (const drop of delta.drops) {
      if (writes.writesInFlight(drop.id) > 0 || writes.isHeld(drop.id)) continue;
      const shown = current.byId.get(drop.id);
      if (shown && shown.updatedAt >= drop.updatedAt) continue;
      byId ??= new Map(current.byId);
      byId.set(drop.id, drop);
    }
    for (const id of delta.deletedIds) {
      if (!current.byId.has(id)) continue;
      byId ??= new Map(current.byId);
      byId.delete(id);
    }
    const change: Partial<LoadedLibrary> = { serverTime: delta.serverTime };
    if (byId) {
      change.byId = byId;
      change.drops = [...byId.values()];
    }
    if (categories) change.categories = byPosition(categories);
    const replaceProjects = projects && writes.projectCreationsInFlight() === 0;
    if (replaceProjects) change.projects = byPosition(projects);
    store.write(change);
    if (replaceProjects && change.projects) store.loadIconSets?.(change.projects);
    store.pruneSelection();
  } catch {
    // The next tick tries again; the library keeps what it shows.
  }
}
