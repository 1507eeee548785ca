import type { AccountVault } from '../accounts/accountVault';
import type { AppInfo } from '../bridge/hostTypes';
import type { LocalCache } from '../cache/cache';
import type { AuthClient } from '../signin/authClient';

/** What the root view is handed at boot. */
export interface Services {
  info: AppInfo;
  auth: AuthClient;
  cache: LocalCache;
  vault: AccountVault;
  /** Opens a URL in the user's browser; the outcome is not reported. */
  openExternal: (url: string) => void;
  onDeepLink: (handler: (url: string) => void) => () => void;
}
