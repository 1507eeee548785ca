import type { LibraryState } from '../store/state';

/** The most drops one bulk change takes. */
export const BULK_MAX = 500;

/** The bar shows for two selected drops, or one in select mode or in the Trash. */
export function selectionBarShown(
  state: Pick<LibraryState, 'selection' | 'selectMode' | 'view'>,
): boolean {
  const count = state.selection.ids.length;
  return count >= 2 || (count >= 1 && (state.selectMode || state.view === 'trash'));
}
