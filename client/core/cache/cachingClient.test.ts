import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TesselApiError } from '../api/errors';
import { setWorkspaceTag } from '../api/workspaceTag';
import type { DropList } from '../model/drop';
import {
  createServiceDouble,
  makeDrop,
  makeStatus,
  makeWorkspace,
  type ServiceDouble,
} from '../sync/testing/serviceDouble';
import type { LocalCache } from './cache';
import { createCachingClient, MERGED_LIST_WRITE_MS } from './cachingClient';
import { knownNewestFirst } from '../model/dropOrder';
import { DROPS_PER_PART, readDropList, writeDropList } from './cachedDropList';
import { createIndexedDbCache } from './indexedDbCache';
import { mergeDelta } from './mergeDelta';

let service: ServiceDouble;
let cache: LocalCache;

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  service = createServiceDouble();
  cache = createIndexedDbCache();
});

const open = () => createCachingClient(service.client, cache, 'u1');
const ids = (list: DropList | null | undefined) => list?.drops.map((drop) => drop.id);

describe('read-through', () => {
  it.each([
    ['listCategories', 'categories'],
    ['listProjects', 'projects'],
    ['status', 'status'],
  ] as const)('%s keeps the answer and serves it while offline', async (operation, name) => {
    service.setLists({
      categories: [{ slug: 'a', name: 'A', description: '', position: 0, autoArchive: false }],
      projects: [{ id: 'p', name: 'P', icon: null, color: null, position: 0 }],
    });
    service.setStatus(makeStatus({ pending: 3 }));
    const client = open();
    await client.listWorkspaces();
    const online = await client[operation]();
    await vi.waitFor(async () => expect(await cache.get(`u1:w1:${name}`)).toEqual(online));

    service.setOffline(true);
    const fresh = open();
    await expect(fresh[operation]()).rejects.toMatchObject({ code: 'network' });
    expect(await client[operation]()).toEqual(online);
  });

  it('passes refusals on even with a cached answer, and fails offline without one', async () => {
    const client = open();
    await client.status();
    await vi.waitFor(async () => expect(await cache.get('u1:none:status')).toBeTruthy());
    service.refuse('/status', { status: 403, error: 'forbidden' });
    await expect(client.status()).rejects.toMatchObject({ code: 'forbidden' });

    service.setOffline(true);
    await expect(client.listCategories()).rejects.toEqual(new TesselApiError('network', 0));
  });

  it('swallows cache failures: the service still answers', async () => {
    const broken: LocalCache = {
      get: () => Promise.reject(new Error('indexedDB')),
      set: () => Promise.reject(new Error('indexedDB')),
      delete: () => Promise.reject(new Error('indexedDB')),
      deletePrefix: () => Promise.reject(new Error('indexedDB')),
      clear: () => Promise.reject(new Error('indexedDB')),
    };
    service.put('a');
    const client = createCachingClient(service.client, broken, 'u1');
    expect((await client.listWorkspaces())?.activeId).toBe('w1');
    expect(ids(await client.listDrops())).toEqual(['a']);
    expect(ids(await client.listDrops({ updatedSince: '2000-01-01T00:00:00.000Z' }))).toEqual([
      'a',
    ]);
  });
});

describe('the workspace key', () => {
  async function keyAfter(step: (client: ReturnType<typeof open>) => Promise<unknown>) {
    const client = open();
    await step(client);
    await client.listCategories();
    const keys = ['none', 'w1', 'w2', 'w3', 'open'];
    await vi.waitFor(async () => {
      const found = await Promise.all(keys.map((key) => cache.get(`u1:${key}:categories`)));
      expect(found.some(Boolean)).toBe(true);
    });
    for (const key of keys) if (await cache.get(`u1:${key}:categories`)) return key;
    return null;
  }

  it.each([
    ['none before any workspace list', async () => undefined, 'none'],
    [
      "the list's active id",
      async (client: ReturnType<typeof open>) => {
        service.setWorkspaces({
          workspaces: [makeWorkspace('w1'), makeWorkspace('w2')],
          activeId: 'w2',
        });
        await client.listWorkspaces();
      },
      'w2',
    ],
    [
      'the first workspace when none is active',
      async (client: ReturnType<typeof open>) => {
        service.setWorkspaces({ workspaces: [makeWorkspace('w3')], activeId: null });
        await client.listWorkspaces();
      },
      'w3',
    ],
    [
      'none for an empty list',
      async (client: ReturnType<typeof open>) => {
        service.setWorkspaces({ workspaces: [], activeId: null });
        await client.listWorkspaces();
      },
      'none',
    ],
    [
      'the id a switch answers',
      async (client: ReturnType<typeof open>) => {
        await client.listWorkspaces();
        await client.setActiveWorkspace({ workspaceId: 'w3' });
      },
      'w3',
    ],
    [
      'a new workspace',
      async (client: ReturnType<typeof open>) => {
        await client.listWorkspaces();
        await client.createWorkspace({ name: 'Team' });
      },
      'w2',
    ],
    [
      'a workspace joined',
      async (client: ReturnType<typeof open>) => {
        await client.listWorkspaces();
        await client.joinWorkspace({ workspaceId: 'open' });
      },
      'open',
    ],
    [
      'not a workspace only asked to join',
      async (client: ReturnType<typeof open>) => {
        await client.listWorkspaces();
        await client.joinWorkspace({ workspaceId: 'closed' });
      },
      'w1',
    ],
  ])('is %s', async (_name, step, key) => {
    expect(await keyAfter(step)).toBe(key);
  });

  it('caches the workspace list under the workspace current when it was read', async () => {
    const client = open();
    const list = await client.listWorkspaces();
    await vi.waitFor(async () => expect(await cache.get('u1:none:workspaces')).toEqual(list));
    await client.listWorkspaces();
    await vi.waitFor(async () => expect(await cache.get('u1:w1:workspaces')).toEqual(list));
  });
});

describe('a workspace switch half made', () => {
  afterEach(() => setWorkspaceTag(null));

  it('keeps nothing under its key while the requests name another workspace', async () => {
    const both = [makeWorkspace('w1'), makeWorkspace('w2', false)];
    service.setWorkspaces({ workspaces: both, activeId: 'w1' });
    service.put('a');
    const client = open();
    await client.listWorkspaces();
    // Switched elsewhere; the requests already name the new workspace, the key not yet.
    service.setWorkspaces({ workspaces: both, activeId: 'w2' });
    setWorkspaceTag({ id: 'w2', onChanged: () => undefined });
    await client.listDrops();
    await client.listCategories();
    await client.status();

    await client.listWorkspaces();
    await client.listCategories();
    await vi.waitFor(async () => expect(await cache.get('u1:w2:categories')).toBeTruthy());
    for (const name of ['drops', 'categories', 'status']) {
      expect(await cache.get(`u1:w1:${name}`)).toBeUndefined();
    }
  });
});

describe('drop lists', () => {
  const cachedList = (key: string) => readDropList(cache, key);

  it('opens each workspace from its cached list once per page, then reads through', async () => {
    service.put('a');
    const empty = { drops: [], serverTime: 'cached', deletedIds: [] };
    await writeDropList(cache, 'u1:w1:drops', empty);
    const client = open();
    await client.listWorkspaces();

    expect(await client.listDrops()).toEqual(empty);
    expect(service.count('GET /drops')).toBe(0);
    expect(ids(await client.listDrops())).toEqual(['a']);
    expect(service.count('GET /drops')).toBe(1);

    // Another workspace with nothing cached goes to the service at once.
    await client.setActiveWorkspace({ workspaceId: 'w2' });
    expect(ids(await client.listDrops())).toEqual(['a']);
    expect(service.count('GET /drops')).toBe(2);
    await vi.waitFor(async () => expect(ids(await cachedList('u1:w2:drops'))).toEqual(['a']));

    // A later full list that cannot be had comes from the cache.
    service.setOffline(true);
    expect(ids(await client.listDrops())).toEqual(['a']);
  });

  it('merges a delta into the cached list, written back within the interval, and answers the delta', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    service.put('a');
    service.put('b');
    const client = open();
    await client.listWorkspaces();
    const full = await client.listDrops();
    service.put('a', { title: 'changed' });
    service.remove('b');
    service.put('c');

    const delta = await client.listDrops({ updatedSince: full?.serverTime ?? '' });
    expect(ids(delta)).toEqual(['a', 'c']);
    expect(delta?.deletedIds).toEqual(['b']);
    service.put('d');
    await client.listDrops({ updatedSince: delta?.serverTime ?? '' });
    await vi.advanceTimersByTimeAsync(MERGED_LIST_WRITE_MS - 1);
    expect(ids(await cachedList('u1:w1:drops'))).toEqual(['a', 'b']);

    await vi.advanceTimersByTimeAsync(1);
    await vi.waitFor(async () =>
      expect(ids(await cachedList('u1:w1:drops'))).toEqual(['a', 'c', 'd']),
    );
    const cached = await cachedList('u1:w1:drops');
    expect(cached?.drops[0]?.title).toBe('changed');
    expect(cached?.deletedIds).toEqual([]);
    vi.useRealTimers();
  });

  it('asks a delta of the service even offline, with no fallback, and caches nothing without a list', async () => {
    service.put('a');
    const client = open();
    const since = { updatedSince: '2000-01-01T00:00:00.000Z' };
    expect(ids(await client.listDrops(since))).toEqual(['a']);
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(await cache.get('u1:none:drops')).toBeUndefined();

    await writeDropList(cache, 'u1:none:drops', { drops: [], serverTime: 'x', deletedIds: [] });
    service.setOffline(true);
    await expect(client.listDrops(since)).rejects.toMatchObject({ code: 'network' });
  });

  it('hands a large list over in parts once, the first at once, and reads through after', async () => {
    const drops = Array.from({ length: DROPS_PER_PART + 1 }, (_, i) => makeDrop(`d${i}`));
    await writeDropList(cache, 'u1:w1:drops', { drops, serverTime: 't', deletedIds: [] });
    service.put('a');
    const client = open();
    await client.listWorkspaces();

    const parts = await client.listDropsInParts();
    expect(parts?.first.drops).toHaveLength(DROPS_PER_PART);
    const rest = await parts?.rest?.next();
    expect(rest?.map((drop) => drop.id)).toEqual([`d${DROPS_PER_PART}`]);
    expect(await parts?.rest?.next()).toBeNull();
    expect(service.count('GET /drops')).toBe(0);
    const again = await client.listDropsInParts();
    expect(ids(again?.first)).toEqual(['a']);
    expect(again?.rest).toBeUndefined();
  });

  it('keeps a large list in parts and reads it back whole, in order', async () => {
    const drops = Array.from({ length: DROPS_PER_PART * 2 + 1 }, (_, i) => makeDrop(`d${i}`));
    await writeDropList(cache, 'u1:w1:drops', { drops, serverTime: 't', deletedIds: [] });
    expect(await cache.get('u1:w1:drops:2')).toBeTruthy();
    const back = await cachedList('u1:w1:drops');
    expect(back?.serverTime).toBe('t');
    expect(ids(back)).toEqual(drops.map((drop) => drop.id));
  });

  it('lets a later writing of a list wait for one still writing, and remembers newest first', async () => {
    const day = (n: number) => `2025-01-0${n}T00:00:00.000Z`;
    const ordered = [makeDrop('a', { savedAt: day(3) }), makeDrop('b', { savedAt: day(2) })];
    const large = Array.from({ length: DROPS_PER_PART * 2 + 1 }, (_, i) => makeDrop(`d${i}`));
    const first = writeDropList(cache, 'u1:w1:drops', {
      drops: large,
      serverTime: '1',
      deletedIds: [],
    });
    await writeDropList(cache, 'u1:w1:drops', { drops: ordered, serverTime: '2', deletedIds: [] });
    await first;
    const back = await cachedList('u1:w1:drops');
    expect(back?.serverTime).toBe('2');
    expect(ids(back)).toEqual(['a', 'b']);
    expect(knownNewestFirst(back?.drops ?? [])).toBe(true);

    const reversed = [...ordered].reverse();
    await writeDropList(cache, 'u1:w1:drops', { drops: reversed, serverTime: '3', deletedIds: [] });
    expect(knownNewestFirst((await cachedList('u1:w1:drops'))?.drops ?? [])).toBe(false);
  });

  const damaged: [string, { head: unknown; parts?: unknown[] }][] = [
    ['a structured list', { head: { drops: [], serverTime: 't', deletedIds: [] } }],
    [
      'a missing part',
      { head: { serverTime: 't', parts: 2, stamp: 's' }, parts: [{ stamp: 's', drops: '[]' }] },
    ],
    [
      'a part of another writing',
      { head: { serverTime: 't', parts: 1, stamp: 's' }, parts: [{ stamp: 'older', drops: '[]' }] },
    ],
    [
      'a part that is not JSON',
      { head: { serverTime: 't', parts: 1, stamp: 's' }, parts: [{ stamp: 's', drops: '[{"id"' }] },
    ],
    [
      'a part that is not a list',
      { head: { serverTime: 't', parts: 1, stamp: 's' }, parts: [{ stamp: 's', drops: '{}' }] },
    ],
  ];
  it.each(damaged)('reads %s as no cached list', async (_name, { head, parts = [] }) => {
    service.put('a');
    await cache.set('u1:none:drops', head);
    for (const [index, part] of parts.entries()) await cache.set(`u1:none:drops:${index}`, part);
    expect(ids(await open().listDrops())).toEqual(['a']);
    expect(service.count('GET /drops')).toBe(1);
  });
});

describe('mergeDelta', () => {
  it('keeps a newest-first list newest first: new drops and drops saved anew take their place', () => {
    const at = (id: string, day: number) =>
      makeDrop(id, { savedAt: `2025-01-0${day}T00:00:00.000Z` });
    const cached = {
      drops: [at('c', 6), at('b', 4), at('a', 2)],
      serverTime: 't1',
      deletedIds: [],
    };
    const merged = mergeDelta(cached, {
      drops: [at('e', 3), at('b', 1), at('d', 8), at('c', 6)],
      serverTime: 't2',
      deletedIds: ['a'],
    });
    expect(ids(merged)).toEqual(['d', 'c', 'e', 'b']);
    expect(knownNewestFirst(merged.drops)).toBe(true);
  });

  it('puts changed drops by id, removes deleted ids, and takes the delta time', () => {
    const drop = (id: string, title = id) =>
      ({ id, title }) as unknown as DropList['drops'][number];
    const merged = mergeDelta(
      { drops: [drop('a'), drop('b'), drop('c')], serverTime: 't1', deletedIds: [] },
      { drops: [drop('b', 'B'), drop('d')], serverTime: 't2', deletedIds: ['c', 'unknown'] },
    );
    expect(merged).toEqual({
      drops: [drop('a'), drop('b', 'B'), drop('d')],
      serverTime: 't2',
      deletedIds: [],
    });
  });
});
