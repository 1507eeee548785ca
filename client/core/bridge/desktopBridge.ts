import { runBeforeCloseTasks } from '../boot/beforeClose';
import type { AccountSummary, AppInfo, BookmarkEntry } from './hostTypes';
import { tesselHost } from './tesselHost';

type Unsubscribe = () => void;

/** A waiting link the host handed over after its subscriber had already gone. */
let undeliveredLink: string | null = null;
/** The deep-link handlers subscribed now. */
const deepLinkHandlers = new Set<(url: string) => void>();

/**
 * The host hands a waiting link over once: when the subscriber that asked has gone, the link goes
 * to those listening now, or else waits for the next one.
 */
function passOnWaitingLink(link: string): void {
  if (deepLinkHandlers.size === 0) undeliveredLink = link;
  for (const handler of [...deepLinkHandlers]) handler(link);
}

function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return tesselHost().invoke(command, args) as Promise<T>;
}

function listen<T>(event: string, handler: (payload: T) => void): Unsubscribe {
  return tesselHost().listen(event, (payload) => handler(payload as T));
}

/**
 * The client's only way to the host. Each operation maps onto one host command or event and
 * passes exactly its arguments; failures reject with the host's failure string.
 */
export const desktopBridge = {
  window: {
    minimize: (): Promise<void> => invoke('window_minimize'),
    toggleMaximize: (): Promise<void> => invoke('window_toggle_maximize'),
    close: async (): Promise<void> => {
      await runBeforeCloseTasks();
      await invoke('window_close');
    },
    isMaximized: (): Promise<boolean> => invoke('window_is_maximized'),
    isFullscreen: (): Promise<boolean> => invoke('window_is_fullscreen'),
    startDrag: (): Promise<void> => invoke('window_start_drag'),
    onResized: (handler: () => void): Unsubscribe => listen('window-resized', () => handler()),
  },
  /**
   * Lets the host quit only once the before-close tasks have run (at most 1.5 s): it tells the
   * page with `before-quit` and waits for `quit_ready`.
   */
  answerQuits: (): Unsubscribe =>
    listen('before-quit', () => {
      void runBeforeCloseTasks().finally(() => {
        invoke('quit_ready').catch(() => undefined);
      });
    }),
  appInfo: (): Promise<AppInfo> => invoke('app_info'),
  sessionGet: (): Promise<string | null> => invoke('session_get'),
  sessionSet: (token: string): Promise<void> => invoke('session_set', { token }),
  sessionClear: (): Promise<void> => invoke('session_clear'),
  accountTokenGet: (userId: string): Promise<string | null> =>
    invoke('account_token_get', { userId }),
  accountTokenSet: (userId: string, token: string): Promise<void> =>
    invoke('account_token_set', { userId, token }),
  accountTokenClear: (userId: string): Promise<void> => invoke('account_token_clear', { userId }),
  accountsIndexGet: (): Promise<AccountSummary[]> => invoke('accounts_index_get'),
  accountsIndexSet: (accounts: AccountSummary[]): Promise<void> =>
    invoke('accounts_index_set', { accounts }),
  bookmarksRead: (): Promise<BookmarkEntry[]> => invoke('bookmarks_read', { browsers: null }),
  update: {
    pending: (): Promise<string | null> => invoke('update_pending'),
    install: (): Promise<void> => invoke('update_install'),
    check: (): Promise<void> => invoke('update_check'),
    onReady: (handler: (version: string) => void): Unsubscribe =>
      listen<string>('update-ready', handler),
  },
  menu: {
    onCommand: (handler: (command: string) => void): Unsubscribe =>
      listen<string>('menu-command', handler),
    setEnabled: (library: boolean): Promise<void> => invoke('menu_set_enabled', { library }),
  },
  openExternal: (url: string): Promise<void> => invoke('open_external', { url }),
  /**
   * Subscribes to deep links, then asks for the one that arrived before the page was ready: a
   * link reaching the host between the two calls is therefore never lost.
   */
  onDeepLink: (handler: (url: string) => void): Unsubscribe => {
    let active = true;
    const unlisten = listen<string>('deep-link', handler);
    deepLinkHandlers.add(handler);
    if (undeliveredLink !== null) {
      const link = undeliveredLink;
      undeliveredLink = null;
      handler(link);
    }
    invoke<string | null>('take_pending_deep_link').then(
      (link) => {
        if (typeof link !== 'string') return;
        if (active) handler(link);
        else passOnWaitingLink(link);
      },
      () => undefined, // without the host's help the page simply receives no deep links
    );
    return () => {
      active = false;
      deepLinkHandlers.delete(handler);
      unlisten();
    };
  },
};

export type DesktopBridge = typeof desktopBridge;
