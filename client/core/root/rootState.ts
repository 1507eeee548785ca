import type { SessionUser } from '../model/people';
import type { AddAccountError } from '../accounts/accountErrors';
import type { AuthErrorCode } from '../signin/authErrors';
import type { SignInProvider } from '../signin/providers';

/** The signed-in user as the root knows it. */
export type RootUser = SessionUser;

export type RootState =
  | { name: 'starting' }
  | { name: 'signed-out' }
  /** `user` is the account that stays active while another is added. */
  | { name: 'adding'; user: RootUser }
  | { name: 'signed-in'; user: RootUser };

/** A sign-in under way in the user's browser. */
export interface BrowserSignIn {
  pending: boolean;
  /** The provider whose button spins. */
  provider: SignInProvider | null;
  error: AuthErrorCode | null;
}

/** The last account refused while adding one. */
export type Refusal = Pick<AddAccountError, 'code' | 'email'>;

export const IDLE_BROWSER: BrowserSignIn = { pending: false, provider: null, error: null };
