import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createLibrary } from './createLibrary';
import type { LocalCache } from '../../core/cache/cache';
import { DROPS_PER_PART, partKey, writeDropList } from '../../core/cache/cachedDropList';
import { createCachingClient } from '../../core/cache/cachingClient';
import { createIndexedDbCache } from '../../core/cache/indexedDbCache';
import type { Drop } from '../../core/model/drop';
import { comesFirst, knownNewestFirst } from '../../core/model/dropOrder';
import { createLibrarySync } from '../../core/sync/librarySync';
import type { LibraryStoreAccess, LoadedLibrary } from '../../core/sync/libraryStore';
import { createServiceDouble, type ServiceDouble } from '../../core/sync/testing/serviceDouble';

const KEY = 'u1:w1:drops';
// Two parts and a half: a first part, a whole later part, and a short last one.
const COUNT = Math.round(DROPS_PER_PART * 2.5);
const day = (n: number) => new Date(Date.UTC(2025, 0, 1) + n * 60_000).toISOString();

let service: ServiceDouble;
let cache: LocalCache;

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  cache = createIndexedDbCache();
  service = createServiceDouble();
});

const idOf = (n: number) => `d${String(n).padStart(5, '0')}`;

/** The service holds COUNT drops, newest first, and the cache the same list as the service sent it. */
async function cachedLibrary(change: (n: number) => Partial<Drop> = () => ({})) {
  for (let n = 0; n < COUNT; n += 1)
    service.put(idOf(n), { savedAt: day(COUNT - n), ...change(n) });
  const warm = createCachingClient(service.client, cache, 'u1');
  await warm.listWorkspaces();
  const list = await warm.listDrops();
  if (!list) throw new Error('no list');
  await writeDropList(cache, KEY, list);
  return list;
}

/** The cache with every part after the first held back until `release`. */
function holdingRest(inner: LocalCache) {
  let release!: () => void;
  const released = new Promise<void>((resolve) => (release = resolve));
  const held: LocalCache = {
    ...inner,
    get: async (key) => {
      if (key.startsWith(`${KEY}:`) && key !== partKey(KEY, 0)) await released;
      return inner.get(key);
    },
  };
  return { cache: held, release };
}

/** Every write the store takes, as it was written. */
function recorded(store: LibraryStoreAccess) {
  const writes: Partial<LoadedLibrary>[] = [];
  const write = store.write.bind(store);
  store.write = (change) => {
    writes.push(change);
    write(change);
  };
  return writes;
}

async function openLibrary(from: LocalCache = cache) {
  const client = createCachingClient(service.client, from, 'u1');
  await client.listWorkspaces();
  const library = createLibrary();
  const writes = recorded(library.access);
  const sync = createLibrarySync({
    client,
    store: library.access,
    reportWriteFailure: () => undefined,
  });
  return { library, sync, writes, state: () => library.store.getState() };
}

const ids = (drops: readonly Drop[]) => drops.map((drop) => drop.id);

describe('the library opened from a large cached list', () => {
  it('shows the first part at once and takes the rest in behind it, keeping order, selection and place', async () => {
    const list = await cachedLibrary();
    const { library, sync, writes, state } = await openLibrary();

    await sync.refresh();
    expect(state()).toMatchObject({ load: 'ready', partial: true });
    expect(ids(state().drops)).toEqual(ids(list.drops.slice(0, DROPS_PER_PART)));
    const third = list.drops[2]?.id as string;
    library.click(third, false, false);
    const visit = state().visit;

    await vi.waitFor(() => expect(state().partial).toBe(false));
    expect(ids(state().drops)).toEqual(ids(list.drops));
    expect(knownNewestFirst(state().drops)).toBe(true);
    expect(state()).toMatchObject({
      selection: { ids: [third], anchor: third },
      activeId: third,
      panelOpen: true,
      visit,
    });
    // Each showing only adds rows after those shown before, and only the last is complete.
    const shown = writes.filter((change) => change.drops).map((change) => ids(change.drops ?? []));
    for (let at = 1; at < shown.length; at += 1) {
      expect(shown[at]?.slice(0, shown[at - 1]?.length)).toEqual(shown[at - 1]);
    }
    expect(shown.length).toBeLessThan(Math.ceil(COUNT / DROPS_PER_PART) + 1);
    expect(writes.filter((change) => change.partial === false)).toHaveLength(1);
    expect(writes.at(-1)?.partial).toBe(false);
  });

  it('shows the pinned drops of later parts with the first part, where they stay', async () => {
    const pinned = (n: number) => n === COUNT - 1 || n === DROPS_PER_PART + 1;
    const list = await cachedLibrary((n) => (pinned(n) ? { pinnedAt: day(0) } : {}));
    const { library, sync, state } = await openLibrary();

    await sync.refresh();
    const first = library.select.visible(state());
    expect(ids(first.slice(0, 2))).toEqual([idOf(DROPS_PER_PART + 1), idOf(COUNT - 1)]);

    await vi.waitFor(() => expect(state().partial).toBe(false));
    expect(ids(state().drops)).toEqual(ids(list.drops));
    expect(ids(library.select.visible(state()).slice(0, first.length))).toEqual(ids(first));
  });

  it('applies a delta that arrives while the rest is coming in once: changed, removed and new drops', async () => {
    await cachedLibrary();
    const later = idOf(DROPS_PER_PART + 10);
    const gone = idOf(COUNT - 3);
    service.put(later, { title: 'changed at the service' });
    service.remove(gone);
    service.put('new', { savedAt: day(COUNT + 1) });
    const { cache: held, release } = holdingRest(cache);
    const { sync, state } = await openLibrary(held);

    await sync.refresh();
    await vi.waitFor(() => expect(state().byId.has('new')).toBe(true));
    expect(state()).toMatchObject({ partial: true });
    expect(state().byId.get(later)?.title).toBe('changed at the service');
    release();

    await vi.waitFor(() => expect(state().partial).toBe(false));
    const drops = state().drops;
    expect(new Set(ids(drops)).size).toBe(drops.length);
    expect(drops).toHaveLength(COUNT);
    expect(drops[0]?.id).toBe('new');
    expect(state().byId.has(gone)).toBe(false);
    expect(drops.filter((drop) => drop.id === later).map((drop) => drop.title)).toEqual([
      'changed at the service',
    ]);
    expect(drops.every((drop, at) => at === 0 || comesFirst(drops[at - 1] as Drop, drop))).toBe(
      true,
    );
    expect(knownNewestFirst(drops)).toBe(true);
  });

  it('asks the service for the whole list when a later part cannot be read, or fails without it', async () => {
    const list = await cachedLibrary();
    await cache.set(partKey(KEY, 1), { stamp: 'another writing', drops: '[]' });
    const online = await openLibrary();
    await online.sync.refresh();
    await vi.waitFor(() => expect(online.state().partial).toBe(false));
    expect(ids(online.state().drops)).toEqual(ids(list.drops));
    expect(service.count('GET /drops')).toBeGreaterThanOrEqual(2);

    await writeDropList(cache, KEY, list);
    await cache.set(partKey(KEY, 2), { stamp: 'another writing', drops: '[]' });
    service.setOffline(true);
    const offline = await openLibrary();
    await offline.sync.refresh();
    await vi.waitFor(() => expect(offline.state().load).toBe('error'));
    expect(offline.state()).toMatchObject({ loadError: 'network', partial: false, drops: [] });
  });
});
