import type { DesktopBridge } from '../bridge/desktopBridge';
import type { AccountSummary } from '../bridge/hostTypes';
import { acceptedIndex, fitIndex, sameIndex } from './accountIndex';

/** The host's vault commands the account vault stands on. */
export type VaultBridge = Pick<
  DesktopBridge,
  | 'sessionGet'
  | 'sessionSet'
  | 'sessionClear'
  | 'accountTokenGet'
  | 'accountTokenSet'
  | 'accountTokenClear'
  | 'accountsIndexGet'
  | 'accountsIndexSet'
>;

/**
 * The session, the per-account tokens and the accounts index, kept by the host in the system's
 * secret store. Reads never fail: an unreadable token is no token and an unreadable index is empty.
 */
export function createAccountVault(bridge: VaultBridge) {
  return {
    sessionGet: (): Promise<string | null> => bridge.sessionGet(),
    sessionSet: (token: string): Promise<void> => bridge.sessionSet(token),
    sessionClear: (): Promise<void> => bridge.sessionClear(),
    accountTokenGet: (userId: string): Promise<string | null> =>
      bridge.accountTokenGet(userId).then(
        (token) => (typeof token === 'string' && token !== '' ? token : null),
        () => null,
      ),
    accountTokenSet: (userId: string, token: string): Promise<void> =>
      bridge.accountTokenSet(userId, token),
    accountTokenClear: (userId: string): Promise<void> => bridge.accountTokenClear(userId),
    accountsIndexGet: (): Promise<AccountSummary[]> =>
      bridge.accountsIndexGet().then(acceptedIndex, () => []),
    /** Fits the index to the store and writes it, unless it is what `previous` already holds. */
    async accountsIndexSet(accounts: AccountSummary[], previous: AccountSummary[]): Promise<void> {
      const fitted = fitIndex(accounts);
      if (!sameIndex(fitted, previous)) await bridge.accountsIndexSet(fitted);
    },
  };
}

export type AccountVault = ReturnType<typeof createAccountVault>;
