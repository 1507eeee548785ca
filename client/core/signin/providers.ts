import { stripTrailingSlashes } from '../api/authorisedFetch';

export const SIGN_IN_PROVIDERS = [
  'google',
  'apple',
  'microsoft',
  'github',
  'linkedin',
  'kakao',
  'naver',
] as const;

export type SignInProvider = (typeof SIGN_IN_PROVIDERS)[number];

export function isSignInProvider(value: unknown): value is SignInProvider {
  return SIGN_IN_PROVIDERS.some((provider) => provider === value);
}

/** The known providers of a list, in its order; anything else is dropped. */
export function knownProviders(list: unknown): SignInProvider[] {
  return Array.isArray(list) ? list.filter(isSignInProvider) : [];
}

/** The web page that signs in with a provider and ends by opening a sign-in link. */
export function browserSignInUrl(webUrl: string, provider: SignInProvider, adding: boolean) {
  const add = adding ? '&add=1' : '';
  return `${stripTrailingSlashes(webUrl)}/auth/desktop/start?provider=${encodeURIComponent(provider)}${add}`;
}
