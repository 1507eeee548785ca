import { createContext, useContext, useDeferredValue, useEffect, useState } from 'react';
import { useStore } from 'zustand';
import type { Drop } from '../core/model/drop';
import { NO_COUNTS, countsOf } from './derive/counts';
import type { Outcome } from './derive/slices';
import { NO_VIEW_TALLY, viewTally, type ViewTally } from './derive/viewTally';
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

/** How many drops the visible list holds: a change within the list draws nothing. */
export function useVisibleCount(): number {
  const library = useLibrary();
  return useStore(library.store, (state) => library.select.visible(state).length);
}

const NO_ROWS: Drop[] = [];

/**
 * The visible list for what is drawn from it (rows, cards, chips): a store change renders at
 * once and whole, so a new list, and the first one a layout draws, are drawn in a render of
 * their own that yields to input and painting.
 */
export function useListRows(): readonly Drop[] {
  return useDeferredValue(useVisible(), NO_ROWS);
}

const WAITING_TALLY = { value: NO_VIEW_TALLY };
const WAITING_COUNTS = { value: NO_COUNTS };

// The counts below are asked for in the store's selectors: a pass asked again for the same drops
// answers the outcome it gave, and one mended to the same numbers keeps it, so a change that
// leaves them as they were (a rename, a note) draws nothing that shows them.

/**
 * The view's total and new drops before narrowing, one render behind the list; nothing while
 * the library is still being taken in, as counting part of it would tell a wrong number.
 */
export function useViewTally(): ViewTally {
  const outcome = useLibraryState((state) =>
    state.partial && state.view !== 'trash' ? WAITING_TALLY : viewTally(state),
  );
  return useOutcome(useDeferredValue(outcome), NO_VIEW_TALLY);
}

/**
 * A pass's value: at once when the pass was short; else the last value this component showed
 * (or `initial`) until the pass ends.
 */
export function useOutcome<T>(outcome: Outcome<T>, initial: T): T {
  const [settled, setSettled] = useState(initial);
  useEffect(() => {
    if (!('pending' in outcome)) return;
    let live = true;
    // A pass that fails leaves the value as it is; the pass itself reports the failure.
    outcome.pending.then((value) => live && setSettled(() => value)).catch(() => undefined);
    return () => {
      live = false;
    };
  }, [outcome]);
  return 'value' in outcome ? outcome.value : settled;
}

/** The sidebar's counts, one render behind the list; nothing while the library is taken in. */
export function useDeferredCounts() {
  const outcome = useLibraryState((state) => (state.partial ? WAITING_COUNTS : countsOf(state)));
  return useOutcome(useDeferredValue(outcome), NO_COUNTS);
}
