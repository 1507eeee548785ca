import type { LibraryStoreAccess, LoadedLibrary } from './libraryStore';

export function initialLoadedLibrary(sharedWorkspace = false): LoadedLibrary {
  return {
    load: 'idle',
    loadError: null,
    byId: new Map(),
    drops: [],
    serverTime: null,
    categories: [],
    projects: [],
    status: null,
    sharedWorkspace,
  };
}

/**
 * A store of the loaded fields alone, for the shell's own view of the drops while no library
 * view is mounted, and for exercising loading on its own.
 */
export function createLoadStore(): LibraryStoreAccess & {
  subscribe(listener: () => void): () => void;
} {
  let state = initialLoadedLibrary();
  const listeners = new Set<() => void>();
  const set = (next: LoadedLibrary) => {
    state = next;
    for (const listener of listeners) listener();
  };
  return {
    read: () => state,
    write: (change) => set({ ...state, ...change }),
    pruneSelection: () => undefined,
    resetForWorkspace: (shared) => set(initialLoadedLibrary(shared)),
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
