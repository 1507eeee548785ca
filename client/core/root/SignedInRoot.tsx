import { useMemo } from 'react';
import { accountClient } from '../accounts/accountClient';
import { createAccountOperations } from '../accounts/createAccountOperations';
import type { Fetch } from '../api/authorisedFetch';
import type { Services } from '../boot/services';
import { useMenuHandlers } from '../chrome/menu/MenuCommandsProvider';
import { SignedInShell } from '../shell/SignedInShell';
import { replacePage } from './pageReplace';
import type { RootUser } from './rootState';
import type { SessionKeeper } from './sessionKeeper';

interface SignedInRootProps {
  services: Services;
  keeper: SessionKeeper;
  /** The authorised fetch of the window's session. */
  fetch: Fetch;
  user: RootUser;
  onAddAccount: (staying: RootUser) => void;
}

/** The signed-in shell with the account operations of the window's user. */
export function SignedInRoot({ services, keeper, fetch, user, onAddAccount }: SignedInRootProps) {
  const accounts = useMemo(
    () =>
      createAccountOperations({
        vault: services.vault,
        auth: services.auth,
        cache: services.cache,
        current: user,
        sessionToken: keeper.token,
        clientFor: (token) => accountClient(services.info.apiUrl, token),
        quiet: keeper.quiet,
        replacePage,
        startAdding: () => onAddAccount(user),
      }),
    [services, keeper, user, onAddAccount],
  );
  const signOut = () => accounts.signOut(user.id);
  // The File menu's Log out works from the first signed-in moment, whatever the shell shows.
  useMenuHandlers({ signOut: () => void signOut() });
  return (
    <SignedInShell
      info={services.info}
      user={user}
      fetch={fetch}
      cache={services.cache}
      accounts={accounts}
      signOut={signOut}
    />
  );
}
