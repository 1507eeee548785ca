import type { Fetch } from './authorisedFetch';
/** The calls under the API origin that belong to no other client. */
export function createRootClient(root: string, fetch: Fetch) {
  return {
    /** A one-time token for handing the session to the browser (the Slack connector). */
    async oneTimeToken(): Promise<string> {
      const response = await fetch(`${root}/api/auth/one-time-token/generate`);
      if (!response.ok) throw new Error(`one-time token: ${response.status}`);
      const body = (await response.json().catch(() => null)) as { token?: unknown } | null;
      if (typeof body?.token !== 'string' || body.token === '') {
        throw new Error('one-time token: none');
      }
      return body.token;
    },
    /** The user's data as JSON text; the caller reads the status and rate-limit headers. */
    dataExport: (): Promise<Response> =>
      fetch(`${root}/api/privacy/export`, { headers: { accept: 'application/json' } }),
  };
}

export type RootClient = ReturnType<typeof createRootClient>;
