import { initialLoaded, type LibraryStoreAccess } from '../libraryStore';

/**
 * The loaded fields alone in memory: what loading writes, kept as written, for tests of the
 * sync module apart from the library that owns the rest of the store.
 */
export function createMemoryStore(): LibraryStoreAccess {
  let state = initialLoaded();
  return {
    read: () => state,
    write(change) {
      state = { ...state, ...change };
    },
    pruneSelection: () => undefined,
    resetForWorkspace(shared) {
      state = initialLoaded(shared);
    },
  };
}
