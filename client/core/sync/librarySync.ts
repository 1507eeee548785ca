import { errorCode } from '../api/errors';
import { WORKSPACE_CHANGED } from '../api/workspaceTag';
import { BOOST_MS } from './boosts';
import type { LibraryStoreAccess } from './libraryStore';
import { deltaRefresh, fullLoad, ownStatus, type LoadContext, type LoadingClient } from './loading';
import { createPolling, POLL_MS } from './polling';
import { createWriteBookkeeping, type WriteBookkeeping } from './writeBookkeeping';

export interface LibrarySyncOptions {
  client: LoadingClient;
  store: LibraryStoreAccess;
  writes?: WriteBookkeeping;
  /** Tells the user that a write failed, with the failure's code. */
  reportWriteFailure(code: string): void;
  /** True while the library shows demo data, which is never polled. */
  pollingDisabled?(): boolean;
}

export interface RefreshOptions {
  /** Also read categories and projects again. */
  lists?: boolean;
}

/**
 * Loading and keeping the library current: the first load, delta refreshes, polling, manual
 * sync and the workspace switch, for one library store.
 */
export function createLibrarySync(options: LibrarySyncOptions) {
  const { client, store, reportWriteFailure } = options;
  const writes = options.writes ?? createWriteBookkeeping();
  let generation = 0;
  let running: { lists: boolean; done: Promise<void> } | null = null;
  let boostUntil = 0;
  const context: LoadContext = {
    client,
    store,
    writes,
    generation: () => generation,
    passedOver: new Map(),
    arriving: null,
  };

  /**
   * Loads or refreshes once. Calls made while a refresh runs share it, except that a call wanting
   * the lists waits for a refresh without them and then runs its own.
   */
  function refresh({ lists = false }: RefreshOptions = {}): Promise<void> {
    if (running) {
      if (running.lists || !lists) return running.done;
      return running.done.then(() => refresh({ lists }));
    }
    const full = store.read().load !== 'ready';
    const work = full ? fullLoad(context) : deltaRefresh(context, lists);
    const entry = {
      // A full load reads the lists anyway.
      lists: full || lists,
      done: work.finally(() => {
        if (running !== entry) return;
        running = null;
        // A first load may have come from the cache: bring it up to date at once.
        if (full && store.read().load === 'ready') void refresh({ lists: true });
      }),
    };
    running = entry;
    return entry.done;
  }

  async function refreshStatus(): Promise<void> {
    const started = generation;
    try {
      const read = await client.status();
      const status = generation === started ? ownStatus(read) : null;
      if (status) store.write({ status });
    } catch {
      // The indicator keeps the last status until the service answers again.
    }
  }

  const polling = createPolling({
    tick: async (lists) => {
      await Promise.all([refreshStatus(), refresh({ lists })]);
    },
    catchUp: async () => {
      await Promise.all([refreshStatus(), refresh({ lists: true })]);
    },
    interval: () => {
      if (store.read().status?.sync.running || Date.now() < boostUntil) return POLL_MS.fast;
      return document.visibilityState === 'hidden' ? POLL_MS.hidden : POLL_MS.normal;
    },
    flush: () => writes.sendHeldDeletions(),
  });

  function boost(durationMs: number): void {
    boostUntil = Math.max(boostUntil, Date.now() + durationMs);
    polling.hurry();
  }

  return {
    refresh,
    refreshStatus,
    boost,
    writes,
    /** Starts polling for one caller and returns its stop function. */
    startPolling(): () => void {
      if (options.pollingDisabled?.()) {
        void refresh();
        return () => undefined;
      }
      return polling.start();
    },
    /** Stops polling, whoever started it, until the returned function is called. */
    holdPolling: (): (() => void) => polling.hold(),
    /** Asks the service to sync now and polls fast for a while to show what it brings. */
    async syncNow(): Promise<void> {
      boost(BOOST_MS.manualSync);
      const started = generation;
      try {
        const answer = await client.sync();
        const status = generation === started ? ownStatus(answer?.status) : null;
        if (status) store.write({ status });
      } catch (error) {
        const code = errorCode(error);
        // A workspace switched elsewhere is followed, and says so itself.
        if (code !== WORKSPACE_CHANGED) reportWriteFailure(code);
      }
      await refresh();
    },
    /** Forgets the previous workspace; answers still on their way for it are dropped. */
    resetForWorkspace(shared: boolean): void {
      generation += 1;
      writes.sendHeldDeletions();
      writes.clearWrites();
      context.passedOver.clear();
      running = null;
      store.resetForWorkspace(shared);
    },
    generation: () => generation,
  };
}

export type LibrarySync = ReturnType<typeof createLibrarySync>;
