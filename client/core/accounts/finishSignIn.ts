import type { SessionUser } from '../model/people';
import { AuthError } from '../signin/authErrors';
import type { AuthClient } from '../signin/authClient';
import { AccountError, AddAccountError } from './accountErrors';
import type { AccountVault } from './accountVault';
import { upsertAccount } from './upsertAccount';

type Deps = { vault: AccountVault; auth: Pick<AuthClient, 'session' | 'signOut'> };

/**
 * Makes a freshly signed-in token the session. While adding (`staying` is the account that stays
 * active) an account already on this computer, or one past the limit, is refused and its new
 * token signed out.
 */
export async function finishSignIn(
  { vault, auth }: Deps,
  token: string,
  staying: SessionUser | null,
): Promise<SessionUser> {
  const user = await auth.session(token);
  if (!user) throw new AuthError('failed');
  if (staying) {
    const index = await vault.accountsIndexGet();
    if (user.id === staying.id || index.some((entry) => entry.userId === user.id)) {
      await auth.signOut(token);
      throw new AddAccountError('already_signed_in', user.email);
    }
  }
  try {
    await upsertAccount(vault, { user, token, limit: staying !== null, revoke: auth.signOut });
  } catch (error) {
    if (staying) {
      await auth.signOut(token);
      if (error instanceof AccountError && error.code === 'account_limit') {
        throw new AddAccountError('account_limit', user.email);
      }
      throw new AuthError('failed');
    }
  }
  await vault.sessionSet(token);
  return user;
}
