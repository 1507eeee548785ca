import type { Virtualizer } from '@tanstack/react-virtual';
import { useEffect } from 'react';
import { useLibrary, useLibraryState } from '../LibraryContext';

/** Brings the active drop's row (or card row) into view whenever the active drop changes. */
export function useScrollToActive(
  virtualizer: Virtualizer<HTMLDivElement, Element>,
  rowOf: (index: number) => number,
) {
  const library = useLibrary();
  const activeId = useLibraryState((state) => state.activeId);
  useEffect(() => {
    if (activeId === null) return;
    const index = library.select.visibleIndex(library.store.getState()).get(activeId);
    if (index !== undefined) virtualizer.scrollToIndex(rowOf(index), { align: 'auto' });
    // Only a change of the active drop moves the list.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [activeId]);
}
