import { createMemoryCache, type LocalCache } from './cache';
import { createIndexedDbCache } from './indexedDbCache';

/** The page's cache: in the indexed database when the web view has one, else in memory. */
export function createCache(): LocalCache {
  return typeof indexedDB === 'undefined' ? createMemoryCache() : createIndexedDbCache();
}
