/** The local cache: an accelerator that may lose anything at any time, never a requirement. */
export interface LocalCache {
  get<T>(key: string): Promise<T | undefined>;
  set(key: string, value: unknown): Promise<void>;
  delete(key: string): Promise<void>;
  /** Deletes every key that starts with `prefix`. */
  deletePrefix(prefix: string): Promise<void>;
  clear(): Promise<void>;
}

/** A cache that lives for the page only, for web views without an indexed database. */
export function createMemoryCache(): LocalCache {
  const entries = new Map<string, unknown>();
  return {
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
  };
}
