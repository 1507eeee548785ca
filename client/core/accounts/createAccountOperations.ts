import type { AccountSummary } from '../bridge/hostTypes';
import type { LocalCache } from '../cache/cache';
import type { SessionUser } from '../model/people';
import type { AuthClient } from '../signin/authClient';
import type { AccountClient } from './accountClient';
import { AccountError } from './accountErrors';
import { userOf } from './accountIndex';
import type { AccountEntry, AccountOperations } from './accountOperations';
import { nextUsableAccount, removeAccount } from './accountWalk';
import type { AccountVault } from './accountVault';
import { joinableWorkspaces } from './joinableWorkspace';

export interface AccountOperationsDeps {
  vault: AccountVault;
  auth: Pick<AuthClient, 'session' | 'signOut'>;
  cache: LocalCache;
  /** The account of this window. */
  current: SessionUser;
  /** The window's session token, held in memory. */
  sessionToken: () => string | null;
  clientFor: (token: string) => AccountClient;
  /** Keeps the 401 path quiet while the window's own account is signed out, and lets it be again. */
  quiet: { hold(): void; release(): void };
  /** Replaces the page, which is the only way to change accounts. */
  replacePage: (url: string) => void;
  startAdding: () => void;
}

/** Cache keys of one account begin with its id and a colon. */
const accountPrefix = (userId: string) => `${userId}:`;

const ignore = () => undefined;

interface Checked {
  account: AccountSummary;
  entry: AccountEntry | null;
  refused: boolean;
}

/** The switcher's operations on the accounts kept on this computer. */
export function createAccountOperations(deps: AccountOperationsDeps): AccountOperations {
  const { vault, auth, cache, current } = deps;

  async function check(account: AccountSummary): Promise<Checked> {
    const active = account.userId === current.id;
    const token = await vault.accountTokenGet(account.userId);
    if (token === null) return { account, entry: null, refused: false };
    let user: SessionUser | null;
    try {
      user = await auth.session(token);
    } catch {
      user = userOf(account); // unreachable: the stored summary stands in
    }
    if (!user) {
      const entry = active ? emptyEntry(userOf(account), active) : null;
      return { account, entry, refused: true };
    }
    const client = deps.clientFor(token);
    const [list, joinable] = await Promise.all([
      client.listWorkspaces().catch(() => null),
      client.joinableWorkspaces().catch(() => null),
    ]);
    return {
      account,
      refused: false,
      entry: {
        user,
        active,
        workspaces: list?.workspaces ?? [],
        activeWorkspaceId: list?.activeId ?? null,
        joinable: joinableWorkspaces(joinable),
      },
    };
  }

  async function forget(userId: string): Promise<void> {
    await removeAccount(vault, userId);
    await cache.deletePrefix(accountPrefix(userId)).catch(ignore);
  }

  return {
    async list() {
      const index = await vault.accountsIndexGet();
      const ordered = [
        ...index.filter((account) => account.userId === current.id),
        ...index.filter((account) => account.userId !== current.id),
      ];
      const checked = await Promise.all(ordered.map(check));
      // One at a time: each removal rewrites the index it has just read.
      for (const { account, refused } of checked) {
        if (refused && account.userId !== current.id) await forget(account.userId);
      }
      return checked.flatMap(({ entry }) => (entry ? [entry] : []));
    },

    async switchTo(userId, workspaceId, team) {
      const token = await vault.accountTokenGet(userId);
      if (token === null) throw new AccountError('account_not_signed_in');
      await vault.sessionSet(token);
      if (workspaceId !== undefined) {
        await deps.clientFor(token).setActiveWorkspace({ workspaceId }).catch(ignore);
      }
      deps.replacePage(team === undefined ? '/' : `/?team=${team}`);
    },

    async signOut(userId) {
      const isCurrent = userId === current.id;
      if (isCurrent) deps.quiet.hold();
      try {
        const token =
          (await vault.accountTokenGet(userId)) ?? (isCurrent ? deps.sessionToken() : null);
        if (token !== null) await auth.signOut(token);
        await forget(userId);
        if (!isCurrent) return;
        const next = await nextUsableAccount(vault);
        if (next) {
          await vault.sessionSet(next.token);
        } else {
          await vault.sessionClear();
          await cache.clear().catch(ignore);
        }
        deps.replacePage('/');
      } catch (error) {
        if (isCurrent) deps.quiet.release();
        throw error;
      }
    },

    async signOutAll() {
      deps.quiet.hold();
      try {
        const index = await vault.accountsIndexGet();
        const tokens = await Promise.all(
          index.map((account) => vault.accountTokenGet(account.userId)),
        );
        const session = deps.sessionToken() ?? (await vault.sessionGet().catch(() => null));
        const revoked = tokens.filter((token) => token !== null);
        if (session !== null && !revoked.includes(session)) revoked.push(session);
        await Promise.all(revoked.map((token) => auth.signOut(token)));
        for (const account of index) {
          await vault.accountTokenClear(account.userId).catch(ignore);
        }
        await vault.accountsIndexSet([], index);
        await vault.sessionClear();
        await cache.clear().catch(ignore);
        deps.replacePage('/');
      } catch (error) {
        deps.quiet.release();
        throw error;
      }
    },

    addAccount: () => deps.startAdding(),
  };
}

function emptyEntry(user: SessionUser, active: boolean): AccountEntry {
  return { user, active, workspaces: [], activeWorkspaceId: null, joinable: [] };
}
