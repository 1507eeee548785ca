import { useMemo } from 'react';
import { accountClient } from '../../core/accounts/accountClient';
import { createAccountOperations } from '../../core/accounts/createAccountOperations';
import { useMenuHandlers } from '../../core/chrome/menu/MenuCommandsProvider';
import { SignedInShell } from '../shell/SignedInShell';
import { replacePage } from '../../core/root/pageReplace';
import type { SignedInProps } from '../../core/root/rootState';

/** The signed-in shell with the account operations of the window's user. */
export function SignedInRoot({ services, keeper, fetch, user, onAddAccount }: SignedInProps) {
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
