export type Fetch = typeof globalThis.fetch;

export interface AuthorisedFetchOptions {
  apiUrl: string;
  /** The current session token, read for every request. */
  token: () => string | null;
  /** Runs on every 401, once the caller holds the response. */
  onUnauthorized: () => void;
  /** The platform's fetch; tests pass their own. */
  fetch?: Fetch;
}

const BODYLESS_METHODS = new Set(['GET', 'HEAD']);

/**
 * The one fetch every client uses. Only requests to the API origin get the bearer token; cookies
 * are never sent or stored.
 */
export function createAuthorisedFetch(options: AuthorisedFetchOptions): Fetch {
  const apiUrl = stripTrailingSlashes(options.apiUrl);
  const apiOrigin = new URL(apiUrl).origin;
  const send: Fetch = options.fetch ?? ((input, init) => globalThis.fetch(input, init));

  return async (input, init) => {
    const url = new URL(input instanceof Request ? input.url : String(input), apiUrl);
    if (url.origin !== apiOrigin) return send(input, init);

    const request = new Request(input instanceof Request ? input : url, init);
    const headers = new Headers(request.headers);
    const token = options.token();
    if (token) headers.set('authorization', `Bearer ${token}`);
    if (
      !BODYLESS_METHODS.has(request.method) &&
      request.body === null &&
      !headers.has('content-type')
    ) {
      headers.set('content-type', 'application/json');
    }
    const response = await send(new Request(request, { headers, credentials: 'omit' }));
    // The restart is left to a later task, so the caller's own handling of the answer runs first.
    if (response.status === 401) setTimeout(options.onUnauthorized, 0);
    return response;
  };
}

export function stripTrailingSlashes(url: string): string {
  return url.replace(/\/+$/, '');
}
