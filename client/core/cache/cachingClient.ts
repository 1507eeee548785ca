import type { ServiceClient } from '../api/serviceClient';
import type { DropList } from '../model/drop';
import type { LocalCache } from './cache';
import { mergeDelta } from './mergeDelta';
import { isOffline } from './offline';

type Operation<Name extends keyof ServiceClient> = ServiceClient[Name];

const NO_WORKSPACE = 'none';

/**
 * The service client for one user, answering from the local cache where the service cannot be
 * reached and opening each workspace's library from the cache before asking the service.
 * Cache failures are swallowed: a missing entry only ever costs a request.
 */
export function createCachingClient(
  client: ServiceClient,
  cache: LocalCache,
  userId: string,
): ServiceClient {
  // The workspace the cached answers belong to, as the last workspace answer named it.
  let workspaceKey = NO_WORKSPACE;
  const dropListsAsked = new Set<string>();
  // The last drop list known to be in the cache, so a delta is merged without reading it back.
  let known: { key: string; list: DropList } | null = null;
  let merging: Promise<void> = Promise.resolve();

  const keyOf = (name: string) => `${userId}:${workspaceKey}:${name}`;
  const store = (key: string, value: unknown) => cache.set(key, value).catch(() => undefined);
  const cached = <T>(key: string) => cache.get<T>(key).catch(() => undefined);

  async function readThrough<T>(key: string, request: () => Promise<T>): Promise<T> {
    let answer: T;
    try {
      answer = await request();
    } catch (error) {
      const fallback = isOffline(error) ? await cached<T>(key) : undefined;
      if (fallback === undefined) throw error;
      return fallback;
    }
    if (answer !== undefined && answer !== null) void store(key, answer);
    return answer;
  }

  function remember(key: string, list: DropList | null | undefined) {
    if (list) known = { key, list };
  }

  function mergeIntoCache(key: string, delta: DropList): void {
    // An empty delta leaves the cached list as it is: its older time only makes the next delta
    // a little longer, never wrong, and a large list is not written back on every poll.
    if (delta.drops.length === 0 && delta.deletedIds.length === 0) return;
    merging = merging.then(async () => {
      const base = known?.key === key ? known.list : await cached<DropList>(key);
      if (!base) return;
      const merged = mergeDelta(base, delta);
      remember(key, merged);
      await store(key, merged);
    });
  }

  const listDrops: Operation<'listDrops'> = async (query) => {
    const key = keyOf('drops');
    if (query?.updatedSince !== undefined) {
      const delta = await client.listDrops(query);
      if (delta) mergeIntoCache(key, delta);
      return delta;
    }
    if (!dropListsAsked.has(key)) {
      dropListsAsked.add(key);
      const list = await cached<DropList>(key);
      if (list) {
        remember(key, list);
        return list;
      }
    }
    const list = await readThrough(key, () => client.listDrops());
    remember(key, list);
    return list;
  };

  return {
    ...client,
    listWorkspaces: async () => {
      const list = await readThrough(keyOf('workspaces'), () => client.listWorkspaces());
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
    listCategories: () => readThrough(keyOf('categories'), () => client.listCategories()),
    listProjects: () => readThrough(keyOf('projects'), () => client.listProjects()),
    status: () => readThrough(keyOf('status'), () => client.status()),
  };
}
