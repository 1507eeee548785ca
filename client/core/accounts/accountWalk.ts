import type { AccountSummary } from '../bridge/hostTypes';
import type { AccountVault } from './accountVault';

export interface UsableAccount {
  account: AccountSummary;
  token: string;
}

/** Forgets an account: its token, then its index entry. */
export async function removeAccount(vault: AccountVault, userId: string): Promise<void> {
  await vault.accountTokenClear(userId).catch(() => undefined);
  const previous = await vault.accountsIndexGet();
  const next = previous.filter((entry) => entry.userId !== userId);
  if (next.length !== previous.length) await vault.accountsIndexSet(next, previous);
}

/** The first indexed account that still has a token; the ones before it without one are removed. */
export async function nextUsableAccount(vault: AccountVault): Promise<UsableAccount | null> {
  const previous = await vault.accountsIndexGet();
  const tokenless = new Set<string>();
  let usable: UsableAccount | null = null;
  for (const account of previous) {
    const token = await vault.accountTokenGet(account.userId);
    if (token !== null) {
      usable = { account, token };
      break;
    }
    tokenless.add(account.userId);
  }
  if (tokenless.size > 0) {
    const next = previous.filter((entry) => !tokenless.has(entry.userId));
    await vault.accountsIndexSet(next, previous);
  }
  return usable;
}

/**
 * Forgets every account holding a token the service refused and makes the next usable account
 * the session; answers its token, or null when none is left and the session is cleared.
 */
export async function dropToken(vault: AccountVault, token: string): Promise<string | null> {
  for (const account of await vault.accountsIndexGet()) {
    if ((await vault.accountTokenGet(account.userId)) === token) {
      await removeAccount(vault, account.userId);
    }
  }
  const next = await nextUsableAccount(vault);
  if (next) {
    await vault.sessionSet(next.token);
    return next.token;
  }
  await vault.sessionClear();
  return null;
}

/** The indexed account whose stored token is this one. */
export async function accountOfToken(
  vault: AccountVault,
  token: string,
): Promise<AccountSummary | null> {
  for (const account of await vault.accountsIndexGet()) {
    if ((await vault.accountTokenGet(account.userId)) === token) return account;
  }
  return null;
}
