/**
 * The local cache: an accelerator that may lose anything at any time, never a requirement.
 * A removal holds for the rest of the page: every removal belongs to a sign-out, which ends the
 * page, and nothing still under way (a list written a part per task, a delta merged later) may
 * put the signed-out account's records back.
 */
export interface LocalCache {
  get<T>(key: string): Promise<T | undefined>;
  /** Does nothing for a key that `clear` or `deletePrefix` has removed in this page. */
  set(key: string, value: unknown): Promise<void>;
  delete(key: string): Promise<void>;
  /** Deletes every key that starts with `prefix`. */
  deletePrefix(prefix: string): Promise<void>;
  clear(): Promise<void>;
}

/** Gives a store the cache's rule that what is removed stays removed for the page. */
export function keepingRemovals(store: LocalCache): LocalCache {
  let cleared = false;
  const removed: string[] = [];
  const isRemoved = (key: string) => cleared || removed.some((prefix) => key.startsWith(prefix));
  return {
    get: (key) => store.get(key),
    set: async (key, value) => {
      if (!isRemoved(key)) await store.set(key, value);
    },
    delete: (key) => store.delete(key),
    deletePrefix: (prefix) => {
      removed.push(prefix);
      return store.deletePrefix(prefix);
    },
    clear: () => {
      cleared = true;
      return store.clear();
    },
  };
}

/** A cache that lives for the page only, for web views without an indexed database. */
export function createMemoryCache(): LocalCache {
  const entries = new Map<string, unknown>();
  return keepingRemovals({
    get: async <T>(key: string) => structuredClone(entries.get(key)) as T | undefined,
    set: async (key, value) => {
      entries.set(key, structuredClone(value));
    },
    delete: async (key) => {
      entries.delete(key);
    },
    deletePrefix: async (prefix) => {
      for (const key of [...entries.keys()]) if (key.startsWith(prefix)) entries.delete(key);
    },
    clear: async () => entries.clear(),
  });
}
