import type { Drop, Timestamp } from '../model/drop';
import type { Category, Project } from '../model/library';
import type { Status } from '../model/status';

export type LoadState = 'idle' | 'loading' | 'ready' | 'error';

/** The library store's fields that loading and refreshing fill. */
export interface LoadedLibrary {
  load: LoadState;
  /** The code of the failed first load. */
  loadError: string | null;
  /**
   * The drops are the first of a cached list whose rest is still being taken in: they show,
   * but nothing may be counted from them or read as complete.
   */
  partial: boolean;
  byId: ReadonlyMap<string, Drop>;
  /** The values of `byId`, replaced whole on every change. */
  drops: readonly Drop[];
  /** The cursor of the next delta. */
  serverTime: Timestamp | null;
  /** Sorted by `position`. */
  categories: readonly Category[];
  /** Sorted by `position`. */
  projects: readonly Project[];
  status: Status | null;
  /** The active workspace is not personal. */
  sharedWorkspace: boolean;
}

/** The loaded fields before anything is loaded: how every workspace starts. */
export function initialLoaded(shared = false): LoadedLibrary {
  return {
    load: 'idle',
    loadError: null,
    partial: false,
    byId: new Map(),
    drops: [],
    serverTime: null,
    categories: [],
    projects: [],
    status: null,
    sharedWorkspace: shared,
  };
}

/** What loading needs of the library store; the store owns everything else it holds. */
export interface LibraryStoreAccess {
  read(): LoadedLibrary;
  write(change: Partial<LoadedLibrary>): void;
  /**
   * Works out now what the store will show once `change` is written, so that a large list is
   * derived in tasks of its own and writing it costs only the drawing; settles once it is made.
   */
  prepare?(change: Partial<LoadedLibrary>): void | Promise<void>;
  /** Drops selected ids that are no longer listed. */
  pruneSelection(): void;
  /**
   * Back to the initial state for another workspace, keeping layout, sort and view; forgets the
   * undo stack and every result derived from the old workspace.
   */
  resetForWorkspace(shared: boolean): void;
  /** Loads the icon sets that the projects' icon references name. */
  loadIconSets?(projects: readonly Project[]): void;
  /** Loads the Trash list when it was never loaded and has not failed. */
  loadTrashOnce?(): void;
}
