import type { Virtualizer } from '@tanstack/react-virtual';
import { useEffect } from 'react';
import { useLibrary, useLibraryState } from '../LibraryContext';

/**
 * Brings the active drop's row (or card row) into view whenever the active drop changes, and
 * when a layout's rows first arrive (they are drawn a render after the layout itself).
 */
export function useScrollToActive(
  virtualizer: Virtualizer<HTMLDivElement, Element>,
  rowOf: (index: number) => number,
) {
  const library = useLibrary();
  const activeId = useLibraryState((state) => state.activeId);
  const hasRows = virtualizer.options.count > 0;
  useEffect(() => {
    if (activeId === null || !hasRows) return;
    const index = library.select.visibleIndex(library.store.getState()).get(activeId);
    if (index !== undefined) virtualizer.scrollToIndex(rowOf(index), { align: 'auto' });
    // Only a change of the active drop, or the rows arriving, moves the list.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [activeId, hasRows]);
}
