import { useLibrary, useLibraryState } from '../LibraryContext';

/** What every row needs from the store, read once for the whole list. */
export function useListFlags() {
  const library = useLibrary();
  const selected = useLibraryState(library.select.selectedSet);
  const activeId = useLibraryState((state) => state.activeId);
  const selecting = useLibraryState((state) => state.selectMode || state.selection.ids.length > 1);
  const view = useLibraryState((state) => state.view);
  const places = useLibraryState((state) =>
    state.inside && state.inside.query.trim() === state.query.trim() ? state.inside.places : null,
  );
  return { selected, activeId, selecting, view, places };
}
