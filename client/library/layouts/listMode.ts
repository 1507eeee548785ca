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

/** What the list area shows, first match wins. */
export function listMode(
  state: Pick<LibraryState, 'load' | 'view' | 'trash' | 'trashError' | 'layout'>,
  visibleCount: number,
  narrow: boolean,
): ListMode {
  if (state.load === 'error') return 'loadError';
  if (state.load !== 'ready') return 'loading';
  if (state.view === 'trash') {
    if (state.trashError !== null) return 'trashError';
    if (state.trash === null) return 'trashLoading';
  }
  if (visibleCount === 0) return 'empty';
  if (state.layout === 'gallery' && state.view !== 'trash') return 'gallery';
  return narrow ? 'compact' : 'table';
}
