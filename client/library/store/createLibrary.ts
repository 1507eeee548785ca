import type { Drop } from '../../core/model/drop';
import { initialLoaded, type LibraryStoreAccess } from '../../core/sync/libraryStore';
import { errorCode } from '../../core/api/errors';
import { nextTask } from '../../core/sync/slices';
import { createStore, type StoreApi } from 'zustand/vanilla';
import { createSearcher, forgetVocabulary } from '../search';
import { dropFacts } from '../derive/facts';
import { EMPTY_FILTERS, type FilterGroup } from '../derive/filters';
import { baseList } from '../derive/visible';
import type { Inside } from '../derive/inside';
import { nextSort, sortText, type Sort, type SortColumn } from '../derive/sort';
import type { SortJob } from '../derive/sortJob';
import type { ViewKey } from '../derive/viewKey';
import { withViewPrefs, writeViewPrefs, type Layout, type ViewPrefs } from '../prefs/viewPrefs';
import { createSelectors, type LibrarySelectors } from './selectors';
import {
  enteredView,
  initialState,
  NO_SELECTION,
  type LibraryState,
  type Selection,
} from './state';

/** What the store needs from the rest of the client; the signed-in shell supplies it. */
export interface LibraryServices {
  /** Loads or refreshes the workspace's drops (the sync module's refresh). */
  refresh(): Promise<void>;
  /** The Trash list (`GET /drops?deleted=1`). */
  /** Absent until the shell supplies it; the Trash then waits in its loading state. */
  listTrash?(): Promise<readonly Drop[]>;
  /** Marks a drop reviewed without a failure notice. */
  markReviewed(id: string): void;
  /** A drop asked for from outside the list is not in this workspace. */
  dropNotFound(): void;
  /** Drops whose deletion is held back: the Trash shows them first. */
  heldDrops?(): readonly Drop[];
  /** Writes a view's address into the history; absent where the address is not synced. */
  pushAddress?(view: ViewKey): void;
  workspaceId(): string | null;
}

export interface DragPayload {
  kind: 'tessel/drops';
  workspaceId: string | null;
  drops: { id: string; title: string; url: string | null }[];
}

const NO_SERVICES: LibraryServices = {
  refresh: async () => undefined,
  markReviewed: () => undefined,
  dropNotFound: () => undefined,
  workspaceId: () => null,
};

/** Drops whose deletion is held back, then the service's Trash without them. */
function withHeldFirst(held: readonly Drop[], trash: readonly Drop[]): Drop[] {
  const ids = new Set(held.map((drop) => drop.id));
  return [...held, ...trash.filter((drop) => !ids.has(drop.id))];
}

function uniq(ids: readonly string[]): string[] {
  return [...new Set(ids)];
}

/** Sorting done in each later task. */
const SORT_SLICE_MS = 8;

/** A library store with its operations; the client has one, tests make their own. */
export function createLibrary(initial: LibraryState = initialState()) {
  const store: StoreApi<LibraryState> = createStore<LibraryState>()(() => initial);
  const searcher = createSearcher();
  // Raised when a ranking or sort that had to wait is done, so that the list is worked out again.
  let listsDone = 0;
  // What a list waits for, while it does.
  let rankingDone: Promise<unknown> | null = null;
  let sorting: { job: SortJob; done: Promise<void> } | null = null;
  const select: LibrarySelectors = createSelectors(searcher, {
    search: searchLater,
    sort: sortLater,
    finished: () => listsDone,
  });
  let services = NO_SERVICES;
  let trashLoading: Promise<void> | null = null;
  // Raised on every workspace switch.
  let workspaceGeneration = 0;
  const resetListeners = new Set<() => void>();

  const get = store.getState;
  const set = (change: Partial<LibraryState>) => store.setState(change);
  const visible = () => select.visible(get());
  const isVisible = (id: string) => select.visibleIndex(get()).has(id);

  function pruneSelection(): void {
    const state = get();
    if (state.selection.ids.length === 0 && state.selection.anchor === null) return;
    const index = select.visibleIndex(state);
    const ids = state.selection.ids.filter((id) => index.has(id));
    const anchor =
      state.selection.anchor !== null && index.has(state.selection.anchor)
        ? state.selection.anchor
        : null;
    if (ids.length !== state.selection.ids.length || anchor !== state.selection.anchor) {
      set({ selection: { ids, anchor } });
    }
  }

  // Whatever changes the list, selected drops that left it are let go. With nothing selected
  // there is nothing to let go, and the list is not worked out for it; a selection just made
  // was made on the list as it is (a drop revealed in place is selected outside it), so only a
  // later change of the list lets anything go.
  let lastVisible: readonly Drop[] | null = null;
  store.subscribe(() => {
    const { selection } = get();
    if (selection.ids.length === 0 && selection.anchor === null) {
      lastVisible = null;
      return;
    }
    const made = lastVisible === null;
    if (made) lastVisible = visible();
    else followList();
  });

  /** Lets go of selected drops when the list has changed since the selection last saw it. */
  function followList(): void {
    if (lastVisible === null) return;
    const current = visible();
    if (current === lastVisible) return;
    lastVisible = current;
    pruneSelection();
  }

  /**
   * Ranks a query that a keystroke could not: the rest is done a slice per task while the list
   * shows what it showed, and then the list is worked out again.
   */
  function searchLater(drops: readonly Drop[], query: string): void {
    // Asked for while a list is worked out, which must not change the store itself.
    queueMicrotask(() => {
      if (!get().searching) set({ searching: true });
    });
    const ranking = searcher.prepare(drops, query).then((done) => {
      if (rankingDone === ranking) rankingDone = null;
      if (!done) return;
      listsDone += 1;
      set({ searching: false });
    });
    rankingDone = ranking;
  }

  /**
   * Finishes a sort that a derivation could not, a slice per task while the list shows what it
   * showed, and then has the list worked out again. A newer sort takes over.
   */
  function sortLater(job: SortJob): void {
    if (sorting?.job === job) return;
    const current: { job: SortJob; done: Promise<void> } = { job, done: Promise.resolve() };
    sorting = current;
    current.done = (async () => {
      await nextTask();
      while (sorting === current && !job.run(performance.now() + SORT_SLICE_MS)) {
        await nextTask();
      }
      if (sorting !== current) return;
      sorting = null;
      listsDone += 1;
      set({});
    })();
  }

  /** Makes the drops ready for searching ahead of the first query (a search box was entered). */
  function warmSearch(): void {
    void searcher.warm(baseList(get()));
  }

  function storePrefs(change: ViewPrefs): void {
    const state = get();
    const viewPrefs = withViewPrefs(state.viewPrefs, state.view, change);
    set({ viewPrefs });
    writeViewPrefs(viewPrefs);
  }

  async function loadTrash(): Promise<void> {
    if (trashLoading) return trashLoading;
    const { listTrash } = services;
    if (!listTrash) return;
    set({ trashError: null });
    // The Trash of a workspace left meanwhile is dropped, as every other answer of it is.
    const started = workspaceGeneration;
    const current = () => started === workspaceGeneration;
    const attempt = listTrash()
      .then((drops) => {
        if (current()) set({ trash: withHeldFirst(services.heldDrops?.() ?? [], drops) });
      })
      .catch((error: unknown) => {
        if (current()) set({ trashError: errorCode(error) });
      })
      .finally(() => {
        if (trashLoading === attempt) trashLoading = null;
      });
    trashLoading = attempt;
    return attempt;
  }

  /** Enters a view without touching the address (history navigation comes this way). */
  function enterView(view: ViewKey): void {
    const state = get();
    if (view === state.view) {
      set({ visit: state.visit + 1 });
      return;
    }
    const trashCrossed = view === 'trash' || state.view === 'trash';
    set({
      ...enteredView(view, state.viewPrefs),
      visit: state.visit + 1,
      ...(trashCrossed ? { panelOpen: false, activeId: null } : {}),
    });
    if (view === 'trash') void loadTrash();
  }

  function openView(view: ViewKey): void {
    const changed = view !== get().view;
    enterView(view);
    if (changed) services.pushAddress?.(view);
  }

  function clearFilters(): void {
    set({
      query: '',
      inside: null,
      filters: EMPTY_FILTERS,
      tagFilters: [],
      unreadOnly: false,
      keep: {},
    });
  }

  function dropById(id: string): Drop | undefined {
    const state = get();
    return state.view === 'trash'
      ? state.trash?.find((drop) => drop.id === id)
      : state.byId.get(id);
  }

  function openDrop(id: string): void {
    const drop = dropById(id);
    if (!drop) return;
    const state = get();
    const unread = state.view !== 'trash' && drop.reviewedAt === null;
    set({
      activeId: id,
      panelOpen: true,
      ...(unread ? { keep: { ...state.keep, [id]: true as const } } : {}),
    });
    if (unread) services.markReviewed(id);
  }

  function select1(id: string | null): Selection {
    return id === null ? NO_SELECTION : { ids: [id], anchor: id };
  }

  /** The drops from `from` to `to` in list order, both included. */
  function rangeIds(from: string, to: string): string[] {
    const ids = select.visibleIds(get());
    const index = select.visibleIndex(get());
    const a = index.get(from) ?? 0;
    const b = index.get(to) ?? 0;
    return ids.slice(Math.min(a, b), Math.max(a, b) + 1);
  }

  function click(id: string, toggle: boolean, range: boolean): void {
    const state = get();
    if (range) {
      const list = select.visibleIds(state);
      const anchor =
        state.selection.anchor && isVisible(state.selection.anchor)
          ? state.selection.anchor
          : (list[0] ?? id);
      const ids = rangeIds(anchor, id);
      set({
        selection: { ids: toggle ? uniq([...state.selection.ids, ...ids]) : ids, anchor },
        activeId: id,
      });
      return;
    }
    if (toggle || state.selectMode) {
      const selected = state.selection.ids.includes(id);
      set({
        selection: {
          ids: selected
            ? state.selection.ids.filter((other) => other !== id)
            : [...state.selection.ids, id],
          anchor: id,
        },
        activeId: id,
      });
      return;
    }
    if (state.panelOpen && state.activeId === id) {
      set({ panelOpen: false, selection: select1(id) });
      return;
    }
    set({ selection: select1(id) });
    openDrop(id);
  }

  function move(delta: number, extend: boolean): void {
    const state = get();
    const ids = select.visibleIds(state);
    if (ids.length === 0) return;
    const at = state.activeId === null ? undefined : select.visibleIndex(state).get(state.activeId);
    const index =
      at === undefined
        ? delta > 0
          ? 0
          : ids.length - 1
        : Math.min(ids.length - 1, Math.max(0, at + delta));
    const target = ids[index] as string;
    let selection = state.selection;
    if (extend) {
      const anchor = state.selection.anchor ?? state.activeId ?? target;
      selection = { ids: rangeIds(isVisible(anchor) ? anchor : target, target), anchor };
    } else if (state.selection.ids.length <= 1) {
      selection = select1(target);
    }
    set({ selection, activeId: target });
    if (state.panelOpen) openDrop(target);
  }

  function leaveSelectMode(): Partial<LibraryState> {
    const { panelOpen, activeId } = get();
    return {
      selectMode: false,
      selection: panelOpen && activeId ? select1(activeId) : NO_SELECTION,
    };
  }

  function escape(): boolean {
    const state = get();
    const { ids } = state.selection;
    const several = ids.length > 1 || (ids.length === 1 && ids[0] !== state.activeId);
    if (state.selectMode || several) {
      set({ selectMode: false, selection: NO_SELECTION });
      return true;
    }
    if (state.panelOpen) {
      set({ panelOpen: false, selection: NO_SELECTION });
      return true;
    }
    if (ids.length > 0) {
      set({ selection: NO_SELECTION });
      return true;
    }
    return false;
  }

  function targets(id?: string): string[] {
    const state = get();
    if (id !== undefined) return state.selection.ids.includes(id) ? [...state.selection.ids] : [id];
    if (state.selection.ids.length > 0) return [...state.selection.ids];
    return state.activeId === null ? [] : [state.activeId];
  }

  function revealDrop(id: string, inPlace: boolean): void {
    const state = get();
    const drop = state.byId.get(id);
    if (!drop) {
      services.dropNotFound();
      return;
    }
    if (!isVisible(id) && !(inPlace && state.view !== 'trash')) {
      const view = drop.archived ? 'archive' : 'all';
      // The view is already shown, so something narrows it: widen it again.
      if (view === state.view) clearFilters();
      else openView(view);
    }
    set({ selection: select1(id) });
    openDrop(id);
  }

  function dragPayload(id: string): DragPayload | null {
    const chosen = new Set(targets(id));
    const drops = visible().filter((drop) => chosen.has(drop.id));
    if (drops.length === 0) return null;
    return {
      kind: 'tessel/drops',
      workspaceId: services.workspaceId(),
      drops: drops.map((drop) => ({
        id: drop.id,
        title: dropFacts(drop).title.text || drop.url || drop.id,
        url: drop.url,
      })),
    };
  }

  function resetForWorkspace(shared: boolean): void {
    const { layout, sort, view } = get();
    select.forget();
    workspaceGeneration += 1;
    for (const listener of resetListeners) listener();
    searcher.forget();
    forgetVocabulary();
    trashLoading = null;
    store.setState({ ...initialState(), ...initialLoaded(shared), layout, sort, view }, true);
    lastVisible = visible();
  }

  const operations = {
    refresh: () => services.refresh(),
    openView,
    enterView,
    setLayout(layout: Layout) {
      set({ layout });
      storePrefs({ layout });
    },
    toggleSort(column: SortColumn) {
      const sort = nextSort(get().sort, column);
      set({ sort });
      storePrefs({ sort: sortText(sort) });
    },
    setSort(sort: Sort) {
      set({ sort });
      storePrefs({ sort: sortText(sort) });
    },
    setQuery: (query: string) => set({ query }),
    setInside: (query: string, inside: Omit<Inside, 'query'>) =>
      set({ inside: { query, ...inside } }),
    setFilters: (filters: FilterGroup) => set({ filters, clock: Date.now() }),
    /** Moves the time the filters' time ranges are measured against to now. */
    readClock: () => set({ clock: Date.now() }),
    toggleTagFilter(tag: string) {
      const { tagFilters } = get();
      set({
        tagFilters: tagFilters.includes(tag)
          ? tagFilters.filter((other) => other !== tag)
          : [...tagFilters, tag],
      });
    },
    toggleUnreadOnly: () => set({ unreadOnly: !get().unreadOnly, keep: {} }),
    clearFilters,
    openDrop,
    openActiveOrFirst() {
      const state = get();
      const id =
        state.activeId !== null && isVisible(state.activeId)
          ? state.activeId
          : select.visibleIds(state)[0];
      if (id === undefined) return;
      if (state.selection.ids.length <= 1) set({ selection: select1(id) });
      openDrop(id);
    },
    closePanel: () => set({ panelOpen: false }),
    escape,
    move,
    click,
    setSelectMode(on: boolean) {
      set(on ? { selectMode: true } : leaveSelectMode());
    },
    toggleSelectMode() {
      set(get().selectMode ? leaveSelectMode() : { selectMode: true });
    },
    selectAll() {
      const ids = select.visibleIds(get());
      set({ selection: { ids: [...ids], anchor: ids[0] ?? null } });
    },
    clearSelection: () => set({ selection: NO_SELECTION }),
    toggleSelected(id: string) {
      const { selection } = get();
      const ids = selection.ids.includes(id)
        ? selection.ids.filter((other) => other !== id)
        : [...selection.ids, id];
      set({ selection: { ids, anchor: id } });
    },
    targets,
    revealDrop,
    dragPayload,
    requestSearch() {
      set({ searchRequest: get().searchRequest + 1 });
      warmSearch();
    },
    warmSearch,
    loadTrash,
    resetForWorkspace,
  };

  /** What loading (the sync module) reads and writes. */
  const access: LibraryStoreAccess = {
    read: get,
    write: set,
    // The selectors keep their latest result on the identity of their inputs: the write that
    // follows with the same change finds the list made, once what it waited for is done.
    prepare: async (change) => {
      select.visible({ ...get(), ...change });
      await Promise.all([rankingDone, sorting?.done]);
    },
    pruneSelection: followList,
    resetForWorkspace,
    loadTrashOnce() {
      const { trash, trashError } = get();
      if (trash === null && trashError === null) void loadTrash();
    },
  };

  return {
    store,
    select,
    ...operations,
    access,
    /** Runs `listener` whenever the store is reset for another workspace. */
    onWorkspaceReset(listener: () => void): () => void {
      resetListeners.add(listener);
      return () => resetListeners.delete(listener);
    },
    configure(next: Partial<LibraryServices>) {
      const arrived = next.listTrash && !services.listTrash;
      services = { ...services, ...next };
      // The Trash may have been entered (from the address) before it could be fetched.
      if (arrived && get().view === 'trash' && get().trash === null) void loadTrash();
    },
  };
}

export type Library = ReturnType<typeof createLibrary>;
