import { TitleBar } from '../chrome/TitleBar';
import type { AccountOperations } from '../accounts/accountOperations';
import type { AppInfo } from '../bridge/hostTypes';
import type { LocalCache } from '../cache/cache';
import type { RootUser } from '../root/rootState';

export interface SignedInShellProps {
  info: AppInfo;
  user: RootUser;
  /** The authorised fetch: the account's bearer token, and the 401 path. */
  fetch: typeof fetch;
  cache: LocalCache;
  accounts: AccountOperations;
  /** Signs the current account out (the 401 path stays quiet while it does). */
  signOut: () => void;
}

/** Everything a signed-in user sees: the workspace, then the library. */
export function SignedInShell(_props: SignedInShellProps) {
  return (
    <div className="root" data-theme="notion">
      <TitleBar shell={{ sidebarOpen: false }} />
    </div>
  );
}
