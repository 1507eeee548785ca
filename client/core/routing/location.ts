import { useSyncExternalStore } from 'react';

export const LOCATION_CHANGE_EVENT = 'tessel:locationchange';

let wrapped = false;

/**
 * Makes history changes observable: pushState and replaceState announce themselves with a
 * window event, once per page.
 */
export function wrapHistory(target: Window = window): void {
  if (wrapped) return;
  wrapped = true;
  for (const name of ['pushState', 'replaceState'] as const) {
    const previous = target.history[name].bind(target.history);
    target.history[name] = (...args: Parameters<History['pushState']>) => {
      previous(...args);
      target.dispatchEvent(new Event(LOCATION_CHANGE_EVENT));
    };
  }
}

/** Calls `listener` on every location change: back and forward, push and replace. */
export function subscribeLocation(listener: () => void): () => void {
  wrapHistory();
  window.addEventListener('popstate', listener);
  window.addEventListener(LOCATION_CHANGE_EVENT, listener);
  return () => {
    window.removeEventListener('popstate', listener);
    window.removeEventListener(LOCATION_CHANGE_EVENT, listener);
  };
}

/** The router the library uses: one page, everything else in the query. */
export const router = {
  push(url: string): void {
    wrapHistory();
    window.history.pushState(null, '', url);
  },
  replace(url: string): void {
    wrapHistory();
    window.history.replaceState(null, '', url);
  },
  refresh(): void {},
};

export type Router = typeof router;

export function usePathname(): string {
  return useSyncExternalStore(subscribeLocation, () => window.location.pathname);
}

/** The current query; a new object only when the query text changes. */
export function useSearchParams(): URLSearchParams {
  const search = useSyncExternalStore(subscribeLocation, () => window.location.search);
  return searchParamsFor(search);
}

let lastSearch: string | undefined;
let lastParams = new URLSearchParams();
function searchParamsFor(search: string): URLSearchParams {
  if (search !== lastSearch) {
    lastSearch = search;
    lastParams = new URLSearchParams(search);
  }
  return lastParams;
}
