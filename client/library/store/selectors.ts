import { formattingLocale } from '../../core/i18n/formatLocale';
import type { Drop } from '../../core/model/drop';
import { createSelector, lruMemoize } from 'reselect';
import { rankByWords, type TextRanker } from '../derive/textRank';
import { createVisibleSelector, selectViewDrops } from '../derive/visible';
import type { LibraryState } from './state';

export interface LibrarySelectors {
  /** The visible list of the current view. */
  visible(state: LibraryState): Drop[];
  visibleIds(state: LibraryState): string[];
  /** Position of each visible drop. */
  visibleIndex(state: LibraryState): ReadonlyMap<string, number>;
  selectedSet(state: LibraryState): ReadonlySet<string>;
  /** Swaps the text ranking (the full search replaces the plain word match). */
  setRanker(rank: TextRanker): void;
  /** Forgets every cached result. */
  forget(): void;
}

const LAST_ONLY = { memoize: lruMemoize, argsMemoize: lruMemoize };

export function createSelectors(): LibrarySelectors {
  let ranker: TextRanker = rankByWords;
  let visible = createVisibleSelector(() => ranker, formattingLocale);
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
    setRanker(rank) {
      ranker = rank;
    },
    forget() {
      visible = createVisibleSelector(() => ranker, formattingLocale);
      visibleIds.clearCache();
      visibleIndex.clearCache();
      selectViewDrops.clearCache();
    },
  };
  return selectors;
}
