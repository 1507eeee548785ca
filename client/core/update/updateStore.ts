import { useSyncExternalStore } from 'react';
import { desktopBridge } from '../bridge/desktopBridge';
import { readText, writeText } from '../storage/storage';
import { storageKeys } from '../storage/storageKeys';

export const PROMPTED_KEY = storageKeys.updatePrompted.name;

export interface UpdateState {
  /** The downloaded version waiting for a restart. */
  version: string | null;
  installing: boolean;
  /** The restart dialog is showing. */
  prompt: boolean;
}

type UpdateBridge = Pick<typeof desktopBridge.update, 'onReady' | 'pending' | 'install'>;

/** The client's side of a self-update: which version is ready, and the restart dialog. */
export function createUpdateStore(bridge: UpdateBridge) {
  let state: UpdateState = { version: null, installing: false, prompt: false };
  let started = false;
  const listeners = new Set<() => void>();

  const set = (change: Partial<UpdateState>) => {
    state = { ...state, ...change };
    for (const listener of listeners) listener();
  };

  const offer = (version: string) => {
    if (typeof version !== 'string' || version === '') return;
    // The dialog pops up once per version; the button stays for as long as it is pending.
    if (readText(storageKeys.updatePrompted) === version) {
      set({ version });
      return;
    }
    // Without storage the dialog may show again after a restart; nothing else is lost.
    writeText(storageKeys.updatePrompted, version);
    set({ version, prompt: true });
  };

  return {
    getState: () => state,
    subscribe(listener: () => void) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    /** Listens for a version becoming ready, then asks for one that already is; once a page. */
    start() {
      if (started) return;
      started = true;
      bridge.onReady(offer);
      bridge.pending().then(
        (version) => version && offer(version),
        () => undefined, // no pending update known; a later update-ready still arrives
      );
    },
    async install() {
      if (state.installing || !state.version) return;
      set({ installing: true, prompt: false });
      try {
        await bridge.install();
      } catch {
        set({ installing: false });
      }
    },
    openDialog() {
      if (state.version) set({ prompt: true });
    },
    closeDialog() {
      set({ prompt: false });
    },
  };
}

export type UpdateStore = ReturnType<typeof createUpdateStore>;

let pageStore: UpdateStore | null = null;

/** The page's one update store. */
export function updateStore(): UpdateStore {
  pageStore ??= createUpdateStore(desktopBridge.update);
  return pageStore;
}

export function useUpdateState(store: UpdateStore = updateStore()): UpdateState {
  return useSyncExternalStore(store.subscribe, store.getState);
}
