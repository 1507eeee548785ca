import { formattingLocale } from '../../core/i18n/formatLocale';
import type { Drop } from '../../core/model/drop';
import { createSelector, lruMemoize } from 'reselect';
import { createVisibleSelector, selectViewDrops, type TextRanker } from '../derive/visible';
import type { Searcher } from '../search';
import type { LibraryState } from './state';

export interface LibrarySelectors {
  /** The visible list of the current view. */
  visible(state: LibraryState): Drop[];
  visibleIds(state: LibraryState): string[];
  /** Position of each visible drop. */
  visibleIndex(state: LibraryState): ReadonlyMap<string, number>;
  selectedSet(state: LibraryState): ReadonlySet<string>;
  /** Forgets every cached result. */
  forget(): void;
}

const LAST_ONLY = { memoize: lruMemoize, argsMemoize: lruMemoize };

/**
 * The store's derived lists. A query whose ranking cannot be done within the keystroke (a large
 * list, or one never searched) is handed to `searchLater`, and the list shown before stays.
 */
export function createSelectors(
  searcher: Searcher,
  searchLater: (drops: readonly Drop[], query: string) => void,
  /** Raised each time a ranking that had to wait is done. */
  finished: () => number,
): LibrarySelectors {
  const ranker: TextRanker = (drops, query) => {
    const ranked = searcher.tryRank(drops, query);
    if (!ranked) searchLater(drops, query);
    return ranked;
  };
  const makeVisible = () => createVisibleSelector(() => ranker, formattingLocale, finished);
  let visible = makeVisible();
  const visibleIds = createSelector(
    [(state: LibraryState) => selectors.visible(state)],
    (list) => list.map((drop) => drop.id),
    LAST_ONLY,
  );
  const visibleIndex = createSelector(
    [visibleIds],
    (ids) => new Map(ids.map((id, index) => [id, index])),
    LAST_ONLY,
  );
  const selectedSet = createSelector(
    [(state: LibraryState) => state.selection.ids],
    (ids) => new Set(ids),
    LAST_ONLY,
  );
  const selectors: LibrarySelectors = {
    visible: (state) => visible(state),
    visibleIds,
    visibleIndex,
    selectedSet,
    forget() {
      visible = makeVisible();
      visibleIds.clearCache();
      visibleIndex.clearCache();
      selectViewDrops.clearCache();
    },
  };
  return selectors;
}
