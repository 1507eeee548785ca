import type { ComponentType } from 'react';
import type { Fetch } from '../api/authorisedFetch';
import type { Services } from '../boot/services';
import type { SessionUser } from '../model/people';
import type { AddAccountError } from '../accounts/accountErrors';
import type { AuthErrorCode } from '../signin/authErrors';
import type { SignInProvider } from '../signin/providers';
import type { SessionKeeper } from './sessionKeeper';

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

/** What the root hands the view of a signed-in user. */
export interface SignedInProps {
  services: Services;
  keeper: SessionKeeper;
  /** The authorised fetch of the window's session. */
  fetch: Fetch;
  user: RootUser;
  onAddAccount: (staying: RootUser) => void;
}

/** The view of a signed-in user, which the app's top layer composes from the features. */
export type SignedInView = ComponentType<SignedInProps>;
