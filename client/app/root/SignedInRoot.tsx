import { useCallback, useMemo } from 'react';
import { accountClient } from '../../core/accounts/accountClient';
import { createAccountOperations } from '../../core/accounts/createAccountOperations';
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
  const signOut = useCallback(() => accounts.signOut(user.id), [accounts, user.id]);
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
