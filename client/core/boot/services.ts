import type { AppInfo } from '../bridge/hostTypes';
import type { LocalCache } from '../cache/cache';
import type { RootUser } from '../root/rootState';

/** What the root view is handed at boot. */
export interface Services {
  info: AppInfo;
  cache: LocalCache;
  openExternal: (url: string) => void;
  onDeepLink: (handler: (url: string) => void) => () => void;
  /** The signed-in user of the stored session, or null. */
  restoreSession: () => Promise<RootUser | null>;
  /** Completes a browser sign-in with the one-time token of a sign-in link. */
  redeemSignIn: (token: string) => void;
}
