import { dropToken } from '../accounts/accountWalk';
import type { AccountVault } from '../accounts/accountVault';
import type { LocalCache } from '../cache/cache';

const ignore = () => undefined;

/**
 * The window's session token, held in memory only, and what happens when the service refuses it:
 * once per page, the token is dropped, the next stored account becomes the session, and the page
 * starts over.
 */
export function createSessionKeeper(deps: {
  vault: AccountVault;
  cache: LocalCache;
  replacePage: (url: string) => void;
}) {
  let token: string | null = null;
  let restarting = false;
  // A sign-out of the window's own account revokes the token its requests still carry.
  let signingOut = false;

  return {
    token: (): string | null => token,
    remember(next: string): void {
      token = next;
    },
    quiet: {
      hold(): void {
        signingOut = true;
      },
      release(): void {
        signingOut = false;
      },
    },
    async unauthorized(): Promise<void> {
      if (restarting || signingOut) return;
      restarting = true;
      const refused = token;
      token = null;
      const next = refused === null ? null : await dropToken(deps.vault, refused).catch(() => null);
      if (next === null) {
        await deps.vault.sessionClear().catch(ignore);
        await deps.cache.clear().catch(ignore);
      }
      deps.replacePage('/');
    },
  };
}

export type SessionKeeper = ReturnType<typeof createSessionKeeper>;
