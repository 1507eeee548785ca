import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCachingClient } from '../cache/cachingClient';
import { createIndexedDbCache } from '../cache/indexedDbCache';
import { createLibrarySync, type LibrarySyncOptions } from './librarySync';
import { createMemoryStore } from './testing/memoryStore';
import { setWorkspaceTag } from '../api/workspaceTag';
import {
  createServiceDouble,
  makeStatus,
  makeWorkspace,
  type ServiceDouble,
} from './testing/serviceDouble';
import { DELETE_HOLD_MS } from './writeBookkeeping';
import { knownNewestFirst } from '../model/dropOrder';

let service: ServiceDouble;

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  service = createServiceDouble();
});
afterEach(() => {
  vi.useRealTimers();
  setVisibility('visible');
});

function setVisibility(state: DocumentVisibilityState) {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
}

function open(options: Partial<LibrarySyncOptions> = {}) {
  const store = createMemoryStore();
  const failures: string[] = [];
  const sync = createLibrarySync({
    client: service.client,
    store,
    reportWriteFailure: (code) => failures.push(code),
    ...options,
  });
  const titles = () => store.read().drops.map((drop) => drop.title);
  return { store, sync, failures, titles };
}

/** Lets every answer that is already on its way arrive. */
const settle = () => vi.advanceTimersByTimeAsync(0);

describe('the first load', () => {
  it('shows the cached drops with no error while the service is unreachable', async () => {
    const cache = createIndexedDbCache();
    service.put('a', { title: 'cached' });
    const warm = createCachingClient(service.client, cache, 'u1');
    await warm.listWorkspaces();
    await Promise.all([
      warm.listDrops(),
      warm.listCategories(),
      warm.listProjects(),
      warm.status(),
    ]);
    await vi.waitFor(async () => expect(await cache.get('u1:w1:status')).toBeTruthy());

    service.setOffline(true);
    const client = createCachingClient(service.client, cache, 'u1');
    await client.listWorkspaces();
    const { store, sync, titles } = open({ client });
    await sync.refresh();
    expect(store.read()).toMatchObject({ load: 'ready', loadError: null });
    expect(titles()).toEqual(['cached']);
  });

  it('fails with the code without a cache, and loads in full again once the service answers', async () => {
    service.put('a');
    service.setOffline(true);
    const client = createCachingClient(service.client, createIndexedDbCache(), 'u1');
    const { store, sync, titles } = open({ client });
    await sync.refresh();
    expect(store.read()).toMatchObject({ load: 'error', loadError: 'network' });

    service.setOffline(false);
    await sync.refresh();
    expect(store.read()).toMatchObject({ load: 'ready', loadError: null });
    expect(titles()).toEqual(['Drop a']);
  });

  it('sorts the lists by position, leaves out held deletions, and then refreshes with the lists', async () => {
    const category = (slug: string, position: number) => ({
      slug,
      name: slug,
      description: '',
      position,
      autoArchive: false,
    });
    service.setLists({ categories: [category('b', 2), category('a', 1)] });
    service.put('kept');
    service.put('held');
    const { store, sync } = open();
    sync.writes.holdDeletion(['held'], () => undefined);
    await sync.refresh();
    expect([...store.read().byId.keys()]).toEqual(['kept']);
    expect(store.read().categories.map((entry) => entry.slug)).toEqual(['a', 'b']);
    await vi.waitFor(() => expect(service.count('GET /drops?updatedSince=')).toBe(1));
    expect(service.count('GET /categories')).toBe(2);

    // Lists read again unchanged keep their identity, so nothing derived from them is redone;
    // a changed one replaces them.
    const shown = store.read().categories;
    await sync.refresh({ lists: true });
    expect(store.read().categories).toBe(shown);
    service.setLists({ categories: [category('b', 2), { ...category('a', 1), name: 'A' }] });
    await sync.refresh({ lists: true });
    expect(store.read().categories.map((entry) => entry.name)).toEqual(['A', 'b']);
  });
});

describe('the delta refresh', () => {
  async function ready() {
    service.put('a');
    service.put('b');
    service.put('c');
    const opened = open();
    await opened.sync.refresh();
    // Joins the refresh with the lists that follows a first load, which may have come from the cache.
    await opened.sync.refresh();
    expect(service.count('GET /drops?updatedSince=')).toBe(1);
    return opened;
  }

  const day = (n: number) => `2025-01-${String(n).padStart(2, '0')}T00:00:00.000Z`;
  async function newestFirstLibrary() {
    ['a', 'b', 'c'].forEach((id, at) => service.put(id, { savedAt: day(9 - at) }));
    const opened = open();
    await opened.sync.refresh();
    await opened.sync.refresh();
    expect(knownNewestFirst(opened.store.read().drops)).toBe(true);
    return opened;
  }

  it('keeps a newest-first list known as such when newer drops come and others change', async () => {
    const { store, sync, titles } = await newestFirstLibrary();
    service.put('d', { savedAt: day(10) });
    service.put('b', { title: 'changed' });
    await sync.refresh();
    expect(titles()).toEqual(['Drop d', 'Drop a', 'changed', 'Drop c']);
    expect(knownNewestFirst(store.read().drops)).toBe(true);

    // A second new drop goes before the first one, not after the old ones.
    service.put('e', { savedAt: day(11) });
    await sync.refresh();
    expect(titles()).toEqual(['Drop e', 'Drop d', 'Drop a', 'changed', 'Drop c']);
    expect(knownNewestFirst(store.read().drops)).toBe(true);
  });

  it('does not take a loaded list for newest first when it is not', async () => {
    ['a', 'b', 'c'].forEach((id, at) => service.put(id, { savedAt: day(1 + at) }));
    const { store, sync } = open();
    await sync.refresh();
    expect(knownNewestFirst(store.read().drops)).toBe(false);
  });

  it('merges a new drop older than the first, and a drop saved anew, into their places', async () => {
    const { store, sync, titles } = await newestFirstLibrary();
    service.put('e', { savedAt: day(8) });
    service.put('c', { savedAt: day(20) });
    await sync.refresh();
    expect(titles()).toEqual(['Drop c', 'Drop a', 'Drop b', 'Drop e']);
    expect(knownNewestFirst(store.read().drops)).toBe(true);
  });

  it('puts changed drops, removes deleted ones, moves the cursor and keeps an unchanged list', async () => {
    const { store, sync, titles } = await ready();
    service.put('a', { title: 'changed' });
    service.remove('c');
    const last = service.put('d');
    await sync.refresh();
    // A new drop takes its place in time (equal times in id order); the others keep theirs.
    expect(titles()).toEqual(['changed', 'Drop b', 'Drop d']);
    expect(store.read().serverTime).toBe(last.updatedAt);

    const before = store.read().drops;
    await sync.refresh();
    expect(store.read().drops).toBe(before);
  });

  it('keeps a local edit against a delta: with the write in flight, and after it ended', async () => {
    const { store, sync } = await ready();
    const show = (title: string) => {
      const drop = store.read().byId.get('a');
      if (drop) store.write({ byId: new Map(store.read().byId).set('a', { ...drop, title }) });
    };
    const shown = () => store.read().byId.get('a')?.title;

    sync.writes.beginWrite('a');
    show('mine');
    service.put('a', { title: 'theirs' });
    await sync.refresh();
    expect(shown()).toBe('mine');

    // A delta read just before the write reached the service arrives after its answer was shown.
    service.put('a', { title: 'theirs, later' });
    const gate = service.hold('/drops?updatedSince=');
    const refreshing = sync.refresh();
    await gate.arrived;
    const saved = service.put('a', { title: 'mine, saved' });
    store.write({ byId: new Map(store.read().byId).set('a', saved) });
    sync.writes.endWrite('a');
    gate.release();
    await refreshing;
    expect(shown()).toBe('mine, saved');

    // Once nothing local is pending, the service's newer copy shows.
    service.put('a', { title: 'theirs again' });
    await sync.refresh();
    expect(shown()).toBe('theirs again');
  });

  it("shows the service's copy passed over during a write once the write is taken back", async () => {
    const { store, sync } = await ready();
    const before = store.read().byId.get('a');
    const show = (drop: typeof before) => {
      if (drop) store.write({ byId: new Map(store.read().byId).set('a', drop) });
    };
    sync.writes.beginWrite('a');
    show(before && { ...before, title: 'mine' });
    service.put('a', { title: 'theirs' });
    await sync.refresh();
    // The write fails and is taken back; the service has nothing newer since.
    show(before);
    sync.writes.endWrite('a');
    await sync.refresh();
    expect(store.read().byId.get('a')?.title).toBe('theirs');
  });

  it('does not bring back a drop deleted less than 8 seconds ago, and sends it then', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    const { store, sync } = await ready();
    const sent: string[][] = [];
    sync.writes.holdDeletion(['b'], (ids) => sent.push(ids));
    const byId = new Map(store.read().byId);
    byId.delete('b');
    store.write({ byId, drops: [...byId.values()] });
    service.put('b', { title: 'changed elsewhere' });

    await vi.advanceTimersByTimeAsync(DELETE_HOLD_MS - 1);
    await sync.refresh();
    expect(store.read().byId.has('b')).toBe(false);
    expect(sent).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(sent).toEqual([['b']]);
  });
});

describe('a workspace switched elsewhere', () => {
  afterEach(() => setWorkspaceTag(null));

  it('follows the workspace the service names, keeping out its status and showing no error', async () => {
    const both = [makeWorkspace('w1'), makeWorkspace('w2')];
    service.setWorkspaces({ workspaces: both, activeId: 'w2' });
    service.put('a');
    const heard: string[] = [];
    setWorkspaceTag({ id: 'w1', onChanged: (id) => heard.push(id) });
    const { store, sync, failures } = open();
    await sync.refresh();
    await sync.refreshStatus();
    await sync.syncNow();
    expect(failures).toEqual([]);
    expect(store.read()).toMatchObject({ load: 'loading', loadError: null, status: null });
    expect(store.read().drops).toEqual([]);
    expect(new Set(heard)).toEqual(new Set(['w2']));
  });
});

describe('single-flight refresh', () => {
  it('shares a running refresh; a call wanting the lists waits for one without and runs its own', async () => {
    service.put('a');
    const { sync } = open();
    await sync.refresh();
    // Joins the refresh with the lists that follows a first load.
    await sync.refresh();
    expect(service.count('GET /drops?updatedSince=')).toBe(1);
    const before = { deltas: 1, categories: service.count('GET /categories') };

    const gate = service.hold('/drops?updatedSince=');
    const plain = [sync.refresh(), sync.refresh()];
    await gate.arrived;
    const withLists = [sync.refresh({ lists: true }), sync.refresh({ lists: true })];
    expect(service.count('GET /drops?updatedSince=')).toBe(before.deltas + 1);
    gate.release();
    await Promise.all([...plain, ...withLists]);
    expect(service.count('GET /drops?updatedSince=')).toBe(before.deltas + 2);
    expect(service.count('GET /categories')).toBe(before.categories + 1);
  });

  it('drops the answers of the old workspace after a switch', async () => {
    service.put('old');
    const { store, sync } = open();
    const gate = service.hold('/drops');
    const loading = sync.refresh();
    await gate.arrived;
    sync.resetForWorkspace(true);
    gate.release();
    await loading;
    expect(store.read()).toMatchObject({ load: 'idle', drops: [], sharedWorkspace: true });

    // A delta of the old workspace is dropped too, and the new workspace loads from scratch.
    await sync.refresh();
    await sync.refresh();
    const delta = service.hold('/drops?updatedSince=');
    service.put('late');
    const refreshing = sync.refresh();
    await delta.arrived;
    sync.resetForWorkspace(false);
    delta.release();
    await refreshing;
    expect(store.read()).toMatchObject({ load: 'idle', drops: [] });
    await sync.refresh();
    expect(store.read().drops.map((drop) => drop.id)).toEqual(['old', 'late']);
  });

  it('sends held deletions and forgets writes in flight on a switch', () => {
    const { sync } = open();
    const sent: string[][] = [];
    sync.writes.holdDeletion(['a', 'b'], (ids) => sent.push(ids));
    sync.writes.beginWrite('c');
    sync.resetForWorkspace(false);
    expect(sent).toEqual([['a', 'b']]);
    expect(sync.writes.writesInFlight('c')).toBe(0);
    expect(sync.writes.isHeld('a')).toBe(false);
  });
});

describe('polling', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    service.put('a');
  });

  it.each([
    ['every 10 s normally', { running: false, hidden: false }, 12],
    ['every 3 s while the service syncs', { running: true, hidden: false }, 40],
    ['every 60 s while hidden and idle', { running: false, hidden: true }, 2],
    ['every 3 s while hidden but syncing', { running: true, hidden: true }, 40],
  ])('re-reads the status %s', async (_name, { running, hidden }, reads) => {
    const { sync } = open();
    const stop = sync.startPolling();
    await settle();
    service.setStatus(makeStatus({ sync: { ...makeStatus().sync, running } }));
    if (hidden) setVisibility('hidden');
    // Past the tick that was due under the old conditions.
    await vi.advanceTimersByTimeAsync(60_000);
    const before = service.count('GET /status');
    await vi.advanceTimersByTimeAsync(120_000);
    stop();
    expect(service.count('GET /status') - before).toBe(reads);
  });

  it('polls fast during a boost, and slows down when it ends', async () => {
    const { sync } = open();
    const stop = sync.startPolling();
    await settle();
    await vi.advanceTimersByTimeAsync(5_000);
    const start = service.count('GET /status');
    sync.boost(30_000);
    // The slow tick due in 5 s more is brought forward.
    await vi.advanceTimersByTimeAsync(3_000);
    expect(service.count('GET /status')).toBe(start + 1);
    await vi.advanceTimersByTimeAsync(27_000);
    expect(service.count('GET /status')).toBe(start + 10);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(service.count('GET /status')).toBe(start + 13);
    stop();
  });

  it('reads the lists on every tenth tick and on focus, and the status at each', async () => {
    const { sync } = open();
    const stop = sync.startPolling();
    await settle();
    // The first tick is a full load (lists included), followed at once by a refresh with lists.
    await vi.waitFor(() => expect(service.count('GET /categories')).toBe(2));
    const lists = () => service.count('GET /categories') - 2;
    await vi.advanceTimersByTimeAsync(80_000);
    expect(lists()).toBe(0);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(lists()).toBe(1);
    await vi.advanceTimersByTimeAsync(100_000);
    expect(lists()).toBe(2);

    const status = service.count('GET /status');
    window.dispatchEvent(new Event('focus'));
    await settle();
    expect(lists()).toBe(3);
    expect(service.count('GET /status')).toBe(status + 1);
    setVisibility('visible');
    document.dispatchEvent(new Event('visibilitychange'));
    await settle();
    expect(lists()).toBe(4);
    stop();
  });

  it('counts its callers, and sends held deletions on page hide and on the last stop', async () => {
    const { sync } = open();
    const sent: string[][] = [];
    const first = sync.startPolling();
    const second = sync.startPolling();
    await settle();
    sync.writes.holdDeletion(['a'], (ids) => sent.push(ids));
    window.dispatchEvent(new Event('pagehide'));
    expect(sent).toEqual([['a']]);

    sync.writes.holdDeletion(['b'], (ids) => sent.push(ids));
    first();
    first();
    const reads = service.count('GET /status');
    await vi.advanceTimersByTimeAsync(10_000);
    expect(service.count('GET /status')).toBe(reads + 1);
    second();
    expect(sent).toEqual([['a'], ['b']]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(service.count('GET /status')).toBe(reads + 1);
  });

  it('stops while held, whoever started it, and starts again at once when let go', async () => {
    const { sync } = open();
    const stop = sync.startPolling();
    await settle();
    const release = sync.holdPolling();
    const reads = service.count('GET /status');
    await vi.advanceTimersByTimeAsync(60_000);
    expect(service.count('GET /status')).toBe(reads);
    release();
    release();
    await settle();
    expect(service.count('GET /status')).toBe(reads + 1);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(service.count('GET /status')).toBe(reads + 2);
    stop();
  });

  it('only refreshes once when polling is disabled', async () => {
    const { sync, store } = open({ pollingDisabled: () => true });
    sync.startPolling();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(store.read().load).toBe('ready');
    expect(service.count('GET /status')).toBe(1);
  });
});

describe('manual sync', () => {
  it('boosts polling, stores the answered status and refreshes', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    const { sync, store } = open();
    const stop = sync.startPolling();
    await settle();
    await vi.advanceTimersByTimeAsync(1_000);
    service.setStatus(makeStatus({ pending: 7 }));
    const drops = service.count('GET /drops');
    await sync.syncNow();
    expect(service.count('POST /sync')).toBe(1);
    expect(store.read().status?.pending).toBe(7);
    expect(service.count('GET /drops')).toBe(drops + 1);
    const reads = service.count('GET /status');
    await vi.advanceTimersByTimeAsync(15_000);
    expect(service.count('GET /status')).toBe(reads + 5);
    stop();
  });

  it('reports a failure with its code, and still refreshes', async () => {
    const { sync, store, failures } = open();
    service.refuse('/sync', { status: 429, error: 'rate_limited' });
    await sync.syncNow();
    expect(failures).toEqual(['rate_limited']);
    expect(store.read().load).toBe('ready');
  });
});
