import { formattingLocale } from '../../core/i18n/formatLocale';
import type { Drop } from '../../core/model/drop';
import { createSelector, lruMemoize } from 'reselect';
import type { SortJob } from '../derive/sortJob';
import {
  collatorFor,
  createVisibleSelector,
  selectViewDrops,
  type ListSorter,
  type TextRanker,
} from '../derive/visible';
import { wholeListSort } from '../derive/wholeListSort';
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

/** Ranking or sorting a derivation does in its own task before it leaves the rest for later. */
const AT_ONCE_MS = 16;

/** What the selectors hand on when a list cannot be made at once. */
export interface LaterWork {
  /** The ranking of a query that a keystroke could not finish. */
  search(drops: readonly Drop[], query: string): void;
  /** A sort that a derivation could not finish. */
  sort(job: SortJob): void;
  /** Raised each time a ranking or sort that had to wait is done. */
  finished(): number;
}

/**
 * The store's derived lists. A query whose ranking, or a list whose sort, cannot be done within
 * a task's share (a large list, or one never searched or sorted so) is handed on to be done
 * later, and the list shown before stays.
 */
export function createSelectors(searcher: Searcher, later: LaterWork): LibrarySelectors {
  const ranker: TextRanker = (drops, query) => {
    const ranked = searcher.tryRank(drops, query);
    if (!ranked) later.search(drops, query);
    return ranked;
  };
  const sorter: ListSorter = (drops, sort, categories, locale) => {
    const job = wholeListSort(drops, sort, categories, collatorFor(locale));
    if (job.run(performance.now() + AT_ONCE_MS)) return job.result;
    later.sort(job);
    return null;
  };
  const makeVisible = () =>
    createVisibleSelector(() => ranker, formattingLocale, later.finished, sorter);
  let visible = makeVisible();
  // A change that leaves every drop in its place (a rename, a favourite) keeps the ids the list
  // had, so what is keyed on them (positions, the selection's range) is not worked out again.
  let lastIds: string[] = [];
  const visibleIds = createSelector(
    [(state: LibraryState) => selectors.visible(state)],
    (list) => {
      const same =
        list.length === lastIds.length && list.every((drop, at) => drop.id === lastIds[at]);
      if (!same) lastIds = list.map((drop) => drop.id);
      return lastIds;
    },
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
      lastIds = [];
      visibleIds.clearCache();
      visibleIndex.clearCache();
      selectViewDrops.clearCache();
    },
  };
  return selectors;
}
