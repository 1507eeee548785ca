import type { Drop } from '../../core/model/drop';
import { initialLoaded, type LoadedLibrary } from '../../core/sync/libraryStore';
import { EMPTY_FILTERS, type FilterGroup } from '../derive/filters';
import type { Inside } from '../derive/inside';
import { type Sort } from '../derive/sort';
import type { ViewKey } from '../derive/viewKey';
import {
  layoutOf,
  readViewPrefs,
  sortOf,
  type Layout,
  type ViewPrefsMap,
} from '../prefs/viewPrefs';

export interface Selection {
  /** In the order they were selected. */
  ids: readonly string[];
  anchor: string | null;
}

/** The library's own fields; loading fills the rest. */
export interface LibraryViewState {
  view: ViewKey;
  layout: Layout;
  sort: Sort;
  query: string;
  inside: Inside | null;
  filters: FilterGroup;
  tagFilters: readonly string[];
  unreadOnly: boolean;
  /** Null until fetched. */
  trash: readonly Drop[] | null;
  trashError: string | null;
  viewPrefs: ViewPrefsMap;
  activeId: string | null;
  panelOpen: boolean;
  selection: Selection;
  selectMode: boolean;
  /** Unread drops opened while "New" is on; they stay until the chip is toggled. */
  keep: Readonly<Record<string, true>>;
  /** Raised to ask the search palette to open. */
  searchRequest: number;
  /** The query's ranking is being finished a slice per task; the list shows what it showed. */
  searching: boolean;
  /** Raised each time a view is entered or re-entered. */
  visit: number;
  /** The time (ms) the filters' time ranges are measured against; moved on while one is set. */
  clock: number;
}

export type LibraryState = LoadedLibrary & LibraryViewState;

export const NO_SELECTION: Selection = { ids: [], anchor: null };

/** The state of a view just entered: its stored layout and sort, nothing narrowed or selected. */
export function enteredView(view: ViewKey, prefs: ViewPrefsMap) {
  return {
    view,
    layout: layoutOf(prefs[view]),
    sort: sortOf(prefs[view]),
    query: '',
    inside: null,
    filters: EMPTY_FILTERS,
    tagFilters: [],
    unreadOnly: false,
    keep: {},
    selection: NO_SELECTION,
    selectMode: false,
  } satisfies Partial<LibraryViewState>;
}

export function initialState(): LibraryState {
  const viewPrefs = readViewPrefs();
  return {
    ...initialLoaded(),
    ...enteredView('all', viewPrefs),
    trash: null,
    trashError: null,
    viewPrefs,
    activeId: null,
    panelOpen: false,
    searchRequest: 0,
    searching: false,
    visit: 0,
    clock: Date.now(),
  };
}
