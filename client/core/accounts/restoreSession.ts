import type { SessionUser } from '../model/people';
import type { AuthClient } from '../signin/authClient';
import { userOf } from './accountIndex';
import { accountOfToken, dropToken } from './accountWalk';
import type { AccountVault } from './accountVault';
import { upsertAccount } from './upsertAccount';

const MAX_ROUNDS = 6;

export type RestoredSession =
  | { online: true; user: SessionUser; token: string }
  /** The service could not be reached: the user is the indexed account of the token, if any. */
  | { online: false; user: SessionUser | null; token: string };

type Deps = { vault: AccountVault; auth: Pick<AuthClient, 'session' | 'signOut'> };

/**
 * The stored session at start. Refused tokens are dropped and the next stored account is tried,
 * a bounded number of times; an unreachable service starts the indexed account offline.
 */
export async function restoreSession({ vault, auth }: Deps): Promise<RestoredSession | null> {
  let token = await vault.sessionGet();
  for (let round = 0; token !== null && round < MAX_ROUNDS; round++) {
    let user: SessionUser | null;
    try {
      user = await auth.session(token);
    } catch {
      const account = await accountOfToken(vault, token);
      return { online: false, user: account && userOf(account), token };
    }
    if (user) {
      await upsertAccount(vault, { user, token, limit: false, revoke: auth.signOut });
      return { online: true, user, token };
    }
    token = await dropToken(vault, token);
  }
  if (token !== null) await vault.sessionClear();
  return null;
}
