import type { AccountSummary } from '../../bridge/hostTypes';
import type { SessionUser } from '../../model/people';
import type { AuthClient } from '../../signin/authClient';
import { AuthError } from '../../signin/authErrors';
import { createAccountVault, type VaultBridge } from '../accountVault';

const USER_ID = /^[A-Za-z0-9_-]{1,64}$/;

/**
 * The host's vault commands over memory, refusing what the host refuses (too many or repeated
 * accounts, bad user ids, values over 1280 units), so the client's rules meet the host's.
 */
export function memoryHost(
  start: { session?: string; tokens?: Record<string, string>; index?: unknown[] } = {},
) {
  const state = {
    session: start.session ?? null,
    tokens: new Map(Object.entries(start.tokens ?? {})),
    index: (start.index ?? []) as unknown[],
    indexWrites: 0,
  };
  const checkUser = (userId: string) => {
    if (!USER_ID.test(userId)) throw 'invalid_user';
  };
  const bridge: VaultBridge = {
    sessionGet: async () => state.session,
    sessionSet: async (token) => {
      state.session = token;
    },
    sessionClear: async () => {
      state.session = null;
    },
    accountTokenGet: async (userId) => {
      checkUser(userId);
      return state.tokens.get(userId) ?? null;
    },
    accountTokenSet: async (userId, token) => {
      checkUser(userId);
      state.tokens.set(userId, token);
    },
    accountTokenClear: async (userId) => {
      checkUser(userId);
      state.tokens.delete(userId);
    },
    accountsIndexGet: async () => structuredClone(state.index) as AccountSummary[],
    accountsIndexSet: async (accounts) => {
      if (accounts.length > 5) throw 'too_many';
      const ids = new Set<string>();
      for (const { userId } of accounts) {
        checkUser(userId);
        if (ids.has(userId)) throw 'duplicate';
        ids.add(userId);
      }
      if (JSON.stringify(accounts).length > 1280) throw 'too_long';
      state.index = structuredClone(accounts);
      state.indexWrites += 1;
    },
  };
  return {
    state,
    bridge,
    vault: createAccountVault(bridge),
    ids: () => (state.index as AccountSummary[]).map((a) => a.userId),
  };
}

export const user = (id: string): SessionUser => ({
  id,
  email: `${id}@example.com`,
  name: id.toUpperCase(),
  image: null,
});

export const summary = (id: string): AccountSummary => ({
  userId: id,
  email: `${id}@example.com`,
  name: id.toUpperCase(),
  image: null,
});

/**
 * The service's side of sessions: each token names its user; a token not listed is refused.
 * `unreachable` makes every call fail as a lost connection would.
 */
export function fakeAuth(sessions: Record<string, SessionUser> = {}) {
  const record = { asked: [] as string[], signedOut: [] as string[], unreachable: false };
  const auth: Pick<AuthClient, 'session' | 'signOut'> = {
    session: async (token) => {
      record.asked.push(token);
      if (record.unreachable) throw new AuthError('network');
      return sessions[token] ?? null;
    },
    signOut: async (token) => {
      record.signedOut.push(token);
    },
  };
  return { auth, record };
}
