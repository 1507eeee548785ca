import { useEffect } from 'react';
import { restoreSession } from '../accounts/restoreSession';
import type { Services } from '../boot/services';
import type { SessionUser } from '../model/people';
import type { RootState } from './rootState';
import type { SessionKeeper } from './sessionKeeper';

export const SESSION_USER_KEY = 'session:user';
const ignore = () => undefined;

function isSessionUser(value: unknown): value is SessionUser {
  if (typeof value !== 'object' || value === null) return false;
  const { id, email, name, image } = value as Record<string, unknown>;
  return (
    typeof id === 'string' &&
    typeof email === 'string' &&
    typeof name === 'string' &&
    (typeof image === 'string' || image === null)
  );
}

/** The first screen: the stored session when the service (or, offline, the cache) knows its user. */
async function startingState(services: Services, keeper: SessionKeeper): Promise<RootState> {
  const restored = await restoreSession(services);
  if (!restored) return { name: 'signed-out' };
  keeper.remember(restored.token);
  if (restored.online) {
    services.cache.set(SESSION_USER_KEY, restored.user).catch(ignore);
    return { name: 'signed-in', user: restored.user };
  }
  const cached = await services.cache.get<unknown>(SESSION_USER_KEY).catch(() => undefined);
  const user = restored.user ?? (isSessionUser(cached) ? cached : null);
  return user ? { name: 'signed-in', user } : { name: 'signed-out' };
}

/** Restores the session once, on mount; a failure of any kind starts signed out. */
export function useSessionRestore(
  services: Services,
  keeper: SessionKeeper,
  enter: (state: RootState) => void,
) {
  useEffect(() => {
    let active = true;
    startingState(services, keeper).then(
      (state) => active && enter(state),
      () => active && enter({ name: 'signed-out' }),
    );
    return () => {
      active = false;
    };
  }, [services, keeper, enter]);
}
