import { openDB, type DBSchema, type IDBPDatabase } from 'idb';
import { keepingRemovals, type LocalCache } from './cache';

const STORE = 'kv';

interface CacheSchema extends DBSchema {
  kv: { key: string; value: unknown };
}

/**
 * The cache in the web view's indexed database, opened once on first use. Keys sort as strings,
 * so a prefix covers the range from itself to itself followed by U+FFFF.
 */
export function createIndexedDbCache(name = 'tessel-cache'): LocalCache {
  let opened: Promise<IDBPDatabase<CacheSchema>> | null = null;
  const database = () => {
    if (typeof indexedDB === 'undefined') return Promise.reject(new Error('indexedDB'));
    opened ??= openDB<CacheSchema>(name, 1, {
      upgrade(db) {
        db.createObjectStore(STORE);
      },
    }).catch((error: unknown) => {
      // A failed open is tried again on the next use instead of failing the page for good.
      opened = null;
      throw error;
    });
    return opened;
  };
  return keepingRemovals({
    get: async <T>(key: string) => (await (await database()).get(STORE, key)) as T | undefined,
    set: async (key, value) => {
      await (await database()).put(STORE, value, key);
    },
    delete: async (key) => {
      await (await database()).delete(STORE, key);
    },
    deletePrefix: async (prefix) => {
      await (await database()).delete(STORE, IDBKeyRange.bound(prefix, `${prefix}\uffff`));
    },
    clear: async () => {
      await (await database()).clear(STORE);
    },
  });
}
