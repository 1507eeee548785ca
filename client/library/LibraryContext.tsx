import { createContext, useContext } from 'react';
import { useStore } from 'zustand';
import type { Library } from './store/createLibrary';
import { library as clientLibrary } from './store/libraryInstance';
import type { LibraryState } from './store/state';

const LibraryContext = createContext<Library>(clientLibrary);

/** Tests and the benchmark hand the components a library of their own. */
export const LibraryProvider = LibraryContext.Provider;

export function useLibrary(): Library {
  return useContext(LibraryContext);
}

/** A slice of the store; the component renders again only when the slice changes. */
export function useLibraryState<T>(selector: (state: LibraryState) => T): T {
  return useStore(useLibrary().store, selector);
}

/** The visible list of the current view. */
export function useVisible() {
  const library = useLibrary();
  return useStore(library.store, library.select.visible);
}
