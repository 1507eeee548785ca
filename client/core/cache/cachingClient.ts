import type { ServiceClient } from '../api/serviceClient';
import { workspaceTag } from '../api/workspaceTag';
import type { DropList } from '../model/drop';
import type { Status } from '../model/status';
import type { LocalCache } from './cache';
import { openDropList, readDropList, writeDropList, type DropListParts } from './cachedDropList';
import { mergeDelta } from './mergeDelta';
import { isOffline } from './offline';

type Operation<Name extends keyof ServiceClient> = ServiceClient[Name];

const NO_WORKSPACE = 'none';

/** How long a merged drop list waits before it is written back to the cache. */
export const MERGED_LIST_WRITE_MS = 30_000;

/** Where a read-through answer is kept and found again. */
interface Keeping<T> {
  find(): Promise<T | undefined>;
  keep(answer: NonNullable<T>): void;
}

/** The service client with the cached drop list handed over a part at a time. */
export interface CachingClient extends ServiceClient {
  /**
   * `listDrops` without a time, for a caller that takes a list in parts: the first call for a
   * workspace in this page answers the cached list's first part at once, with its rest to follow.
   */
  listDropsInParts(): Promise<DropListParts | undefined>;
}

/**
 * The service client for one user, answering from the local cache where the service cannot be
 * reached and opening each workspace's library from the cache before asking the service.
 * Cache failures are swallowed: a missing entry only ever costs a request.
 */
export function createCachingClient(
  client: ServiceClient,
  cache: LocalCache,
  userId: string,
): CachingClient {
  // The workspace the cached answers belong to, as the last workspace answer named it.
  let workspaceKey = NO_WORKSPACE;
  const dropListsAsked = new Set<string>();
  // The last drop list known to be in the cache, so a delta is merged without reading it back;
  // a list still being read is known once its last part is in.
  let known: { key: string; list: DropList | Promise<DropList | undefined> } | null = null;
  let merging: Promise<void> = Promise.resolve();
  // Merged lists are written back at most once per interval: a large list takes a moment to
  // encode, and an older cached list only makes the next delta a little longer.
  const pendingLists = new Map<string, DropList>();
  let pendingTimer: ReturnType<typeof setTimeout> | undefined;

  const keyOf = (name: string) => `${userId}:${workspaceKey}:${name}`;
  // What this page last stored under each key of a small record, as JSON: an answer read again
  // unchanged (the lists every tenth poll, the status at each) is not written again, and a
  // write never holds up the reading of a large list.
  const stored = new Map<string, string>();
  const store = (key: string, value: unknown) => {
    const text = JSON.stringify(value);
    if (stored.get(key) === text) return;
    stored.set(key, text);
    cache.set(key, value).catch(() => stored.delete(key));
  };
  const cached = (key: string) => cache.get<unknown>(key).catch(() => undefined);

  /**
   * The workspace whose answers may be kept now, or null while requests are tagged with another
   * one than the cache's key names (a switch is half made).
   */
  const keptFor = (): string | null => {
    const tagged = workspaceTag()?.id;
    return tagged === undefined || tagged === workspaceKey ? workspaceKey : null;
  };
  /**
   * Whether an answer asked for under `before` may be kept: the workspace it was asked in is the
   * one it would be kept under, and no switch came while it was on its way.
   */
  const stillFor = (before: string | null) => before !== null && keptFor() === before;

  async function readThrough<T>(request: () => Promise<T>, keeping: Keeping<T>): Promise<T> {
    const before = keptFor();
    let answer: T;
    try {
      answer = await request();
    } catch (error) {
      const fallback = isOffline(error) ? await keeping.find() : undefined;
      if (fallback === undefined) throw error;
      return fallback;
    }
    if (answer !== undefined && answer !== null && stillFor(before)) keeping.keep(answer);
    return answer;
  }

  const record = <T>(name: string): Keeping<T> => {
    const key = keyOf(name);
    return {
      find: async () => (await cached(key)) as T | undefined,
      keep: (answer) => void store(key, answer),
    };
  };

  const cachedList = (key: string) => readDropList(cache, key);

  function writeList(key: string, list: DropList): void {
    known = { key, list };
    pendingLists.delete(key);
    writeDropList(cache, key, list).catch(() => undefined);
  }

  function writeListSoon(key: string, list: DropList): void {
    known = { key, list };
    pendingLists.set(key, list);
    pendingTimer ??= setTimeout(() => {
      pendingTimer = undefined;
      for (const [pendingKey, pendingList] of pendingLists) writeList(pendingKey, pendingList);
    }, MERGED_LIST_WRITE_MS);
  }

  function mergeIntoCache(key: string, delta: DropList): void {
    // An empty delta leaves the cached list as it is, for the same reason.
    if (delta.drops.length === 0 && delta.deletedIds.length === 0) return;
    merging = merging.then(async () => {
      const base = (known?.key === key ? await known.list : undefined) ?? (await cachedList(key));
      if (base) writeListSoon(key, mergeDelta(base, delta));
    });
  }

  /** Whether this is the first time the workspace's list is asked for in this page. */
  const firstAsked = (key: string) => {
    if (keptFor() === null || dropListsAsked.has(key)) return false;
    dropListsAsked.add(key);
    return true;
  };

  const readListThrough = (key: string) =>
    readThrough(() => client.listDrops(), {
      find: () => cachedList(key),
      keep: (list) => writeList(key, list),
    });

  const listDrops: Operation<'listDrops'> = async (query) => {
    const key = keyOf('drops');
    if (query?.updatedSince !== undefined) {
      const before = keptFor();
      const delta = await client.listDrops(query);
      if (delta && stillFor(before)) mergeIntoCache(key, delta);
      return delta;
    }
    if (firstAsked(key)) {
      const list = await cachedList(key);
      if (list) {
        known = { key, list };
        return list;
      }
    }
    return readListThrough(key);
  };

  async function listDropsInParts(): Promise<DropListParts | undefined> {
    const key = keyOf('drops');
    if (firstAsked(key)) {
      const reading = await openDropList(cache, key).catch(() => undefined);
      if (reading) {
        known = { key, list: reading.whole };
        return reading;
      }
    }
    const list = await readListThrough(key);
    return list ? { first: list } : undefined;
  }

  return {
    ...client,
    listWorkspaces: async () => {
      const list = await readThrough(() => client.listWorkspaces(), record('workspaces'));
      if (list) workspaceKey = list.activeId ?? list.workspaces[0]?.id ?? NO_WORKSPACE;
      return list;
    },
    setActiveWorkspace: async (choice) => {
      const answer = await client.setActiveWorkspace(choice);
      if (answer) workspaceKey = answer.activeId;
      return answer;
    },
    createWorkspace: async (workspace) => {
      const created = await client.createWorkspace(workspace);
      if (created) workspaceKey = created.id;
      return created;
    },
    joinWorkspace: async (choice) => {
      const answer = await client.joinWorkspace(choice);
      if (answer?.outcome === 'joined') workspaceKey = answer.workspaceId;
      return answer;
    },
    listDrops,
    listDropsInParts,
    listCategories: () => readThrough(() => client.listCategories(), record('categories')),
    listProjects: () => readThrough(() => client.listProjects(), record('projects')),
    // The service reports its active workspace there: a status of another one is not this key's.
    status: () =>
      readThrough(() => client.status(), {
        ...record<Status | null>('status'),
        keep(status) {
          if (workspaceKey === NO_WORKSPACE || status.workspace.id === workspaceKey) {
            void store(keyOf('status'), status);
          }
        },
      }),
  };
}
