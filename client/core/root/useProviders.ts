import { useEffect, useState } from 'react';
import type { Services } from '../boot/services';
import { knownProviders, type SignInProvider } from '../signin/providers';

const PROVIDERS_KEY = 'session:providers';
const ignore = () => undefined;

/**
 * The sign-in providers: the cached list at once, then the service's. When the service cannot
 * say, what is shown stays, or Google alone.
 */
export function useProviders({ auth, cache }: Services): SignInProvider[] | null {
  const [providers, setProviders] = useState<SignInProvider[] | null>(null);
  useEffect(() => {
    let active = true;
    let live = false;
    cache.get<unknown>(PROVIDERS_KEY).then((cached) => {
      if (active && !live && Array.isArray(cached)) setProviders(knownProviders(cached));
    }, ignore);
    auth.providers().then(
      (list) => {
        live = true;
        if (active) setProviders(list);
        cache.set(PROVIDERS_KEY, list).catch(ignore);
      },
      () => {
        if (active) setProviders((shown) => shown ?? ['google']);
      },
    );
    return () => {
      active = false;
    };
  }, [auth, cache]);
  return providers;
}
