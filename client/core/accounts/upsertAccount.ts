import type { SessionUser } from '../model/people';
import { AccountError } from './accountErrors';
import { isUserId, MAX_ACCOUNTS, summaryOf } from './accountIndex';
import type { AccountVault } from './accountVault';

export interface UpsertRequest {
  user: SessionUser;
  token: string;
  /** Whether a new account beyond the fifth is refused rather than evicting the oldest. */
  limit: boolean;
  /** Signs a replaced or evicted token out at the service. */
  revoke: (token: string) => Promise<void>;
}

const revokeQuietly = (revoke: UpsertRequest['revoke'], token: string) =>
  revoke(token).catch(() => undefined);

/** Stores an account's token and puts it in the index, in place when it is already there. */
export async function upsertAccount(
  vault: AccountVault,
  { user, token, limit, revoke }: UpsertRequest,
): Promise<void> {
  if (!isUserId(user.id)) return;
  const previous = await vault.accountsIndexGet();
  const present = previous.some((entry) => entry.userId === user.id);
  if (!present && previous.length >= MAX_ACCOUNTS && limit) {
    throw new AccountError('account_limit');
  }

  const stored = await vault.accountTokenGet(user.id);
  if (stored !== token) {
    await vault.accountTokenSet(user.id, token);
    if (stored !== null) await revokeQuietly(revoke, stored);
  }

  const summary = summaryOf(user);
  let next;
  if (present) {
    next = previous.map((entry) => (entry.userId === user.id ? summary : entry));
  } else if (previous.length >= MAX_ACCOUNTS) {
    for (const evicted of previous.slice(MAX_ACCOUNTS - 1)) {
      const evictedToken = await vault.accountTokenGet(evicted.userId);
      if (evictedToken !== null) await revokeQuietly(revoke, evictedToken);
      await vault.accountTokenClear(evicted.userId).catch(() => undefined);
    }
    next = [...previous.slice(0, MAX_ACCOUNTS - 1), summary];
  } else {
    next = [...previous, summary];
  }
  await vault.accountsIndexSet(next, previous);
}
