import { apiBases } from '../api/bases';
import type { Fetch } from '../api/authorisedFetch';
import type { SessionUser } from '../model/people';
import { AuthError, type AuthErrorCode } from './authErrors';
import { knownProviders, type SignInProvider } from './providers';
import { codeDigits, isEmailShape } from './signInRules';

/** A hung connection must not leave sign-in or start-up waiting for ever. */
const REQUEST_TIMEOUT_MS = 20_000;

interface AuthRequest {
  method?: 'GET' | 'POST';
  body?: unknown;
  token?: string;
}

/** The status code rule of the e-mail calls. */
function emailCallError(status: number): AuthErrorCode {
  if (status === 429) return 'rate_limited';
  if (status === 403) return 'too_many_tries';
  if (status === 400 || status === 401) return 'invalid_code';
  return 'failed';
}

function nonEmptyString(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

function field(record: unknown, key: string): unknown {
  return typeof record === 'object' && record !== null
    ? (record as Record<string, unknown>)[key]
    : undefined;
}

/** The token of a successful sign-in: the header first, then the body's own fields. */
async function signedInToken(response: Response): Promise<string> {
  const header = nonEmptyString(response.headers.get('set-auth-token'));
  if (header) return header;
  const body: unknown = await response.json().catch(() => null);
  const token =
    nonEmptyString(field(body, 'token')) ?? nonEmptyString(field(field(body, 'session'), 'token'));
  if (!token) throw new AuthError('failed');
  return token;
}

function sessionUser(body: unknown): SessionUser | null {
  const user = field(body, 'user');
  const id = nonEmptyString(field(user, 'id'));
  const email = nonEmptyString(field(user, 'email'));
  if (!id || !email) return null;
  const image = field(user, 'image');
  return {
    id,
    email,
    name: nonEmptyString(field(user, 'name')) ?? email,
    image: typeof image === 'string' ? image : null,
  };
}

/** The calls to the service's sign-in endpoints. Cookies are never sent or stored. */
export function createAuthClient(
  apiUrl: string,
  fetch: Fetch = (...args) => globalThis.fetch(...args),
) {
  const base = apiBases(apiUrl).auth;

  async function request(path: string, { method = 'POST', body, token }: AuthRequest = {}) {
    const headers = new Headers();
    if (body !== undefined) headers.set('content-type', 'application/json');
    if (token !== undefined) headers.set('authorization', `Bearer ${token}`);
    try {
      return await fetch(base + path, {
        method,
        headers,
        body: body === undefined ? undefined : JSON.stringify(body),
        credentials: 'omit',
        signal: AbortSignal.timeout(REQUEST_TIMEOUT_MS),
      });
    } catch {
      throw new AuthError('network');
    }
  }

  return {
    /** Sends a six-digit sign-in code to the address. */
    async sendCode(email: string): Promise<void> {
      const address = email.trim();
      if (!isEmailShape(address)) throw new AuthError('invalid_email');
      const response = await request('/email-otp/send-verification-otp', {
        body: { email: address, type: 'sign-in' },
      });
      if (response.status === 400) throw new AuthError('invalid_email');
      if (!response.ok) throw new AuthError(emailCallError(response.status));
    },

    /** Signs in with a code sent by e-mail; answers the session token. */
    async signInWithCode(email: string, code: string): Promise<string> {
      const otp = codeDigits(code);
      if (otp === null) throw new AuthError('invalid_code');
      const response = await request('/sign-in/email-otp', { body: { email: email.trim(), otp } });
      if (!response.ok) throw new AuthError(emailCallError(response.status));
      return signedInToken(response);
    },

    /** Trades the one-time token of a sign-in link for a session token. */
    async redeem(token: string): Promise<string> {
      const response = await request('/one-time-token/verify', { body: { token } });
      if (!response.ok) throw new AuthError('failed');
      return signedInToken(response);
    },

    /** The token's user, or null when the service no longer accepts the token. */
    async session(token: string): Promise<SessionUser | null> {
      const response = await request('/get-session', { method: 'GET', token });
      if (response.status === 401) return null;
      if (!response.ok) throw new AuthError('failed');
      if (!/\bjson\b/i.test(response.headers.get('content-type') ?? '')) {
        throw new AuthError('network');
      }
      let body: unknown;
      try {
        body = await response.json();
      } catch {
        throw new AuthError('network');
      }
      return sessionUser(body);
    },

    /** Ends the token's session at the service; best effort. */
    async signOut(token: string): Promise<void> {
      await request('/sign-out', { body: {}, token }).catch(() => undefined);
    },

    /** The sign-in providers the service offers. */
    async providers(): Promise<SignInProvider[]> {
      const response = await request('/sign-in-providers', { method: 'GET' });
      if (!response.ok) throw new AuthError('failed');
      const body: unknown = await response.json().catch(() => null);
      return knownProviders(field(body, 'providers'));
    },
  };
}

export type AuthClient = ReturnType<typeof createAuthClient>;
