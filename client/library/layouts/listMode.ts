import { isDefaultSort } from '../derive/sort';
import type { LibraryState } from '../store/state';

export type ListMode =
  | 'loadError'
  | 'loading'
  | 'trashError'
  | 'trashLoading'
  | 'empty'
  | 'gallery'
  | 'compact'
  | 'table';

/**
 * Whether the list of a library still being taken in may show: only newest first and not
 * searched, where the drops still to come can only go after the rows shown.
 */
function partShown(state: Pick<LibraryState, 'sort' | 'query'>): boolean {
  return isDefaultSort(state.sort) && state.query.trim() === '';
}

/** What the list area shows, first match wins. */
export function listMode(
  state: Pick<
    LibraryState,
    'load' | 'partial' | 'view' | 'trash' | 'trashError' | 'layout' | 'sort' | 'query'
  >,
  visibleCount: number,
  narrow: boolean,
): ListMode {
  if (state.load === 'error') return 'loadError';
  if (state.load !== 'ready') return 'loading';
  if (state.view === 'trash') {
    if (state.trashError !== null) return 'trashError';
    if (state.trash === null) return 'trashLoading';
  } else if (state.partial && (visibleCount === 0 || !partShown(state))) {
    // An empty part of the library is no empty library.
    return 'loading';
  }
  if (visibleCount === 0) return 'empty';
  if (state.layout === 'gallery' && state.view !== 'trash') return 'gallery';
  return narrow ? 'compact' : 'table';
}
