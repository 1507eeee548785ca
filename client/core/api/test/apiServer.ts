import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll } from 'vitest';
import { createAuthorisedFetch, type Fetch } from '../authorisedFetch';
import { setWorkspaceTag } from '../workspaceTag';

export const API_URL = 'https://api.tessel.test';
export const SERVICE = `${API_URL}/api/tessel`;

/** An msw server for one test file; unhandled requests fail the test. */
export function startApiServer() {
  const server = setupServer();
  beforeAll(() => server.listen({ onUnhandledRequest: 'error' }));
  afterEach(() => {
    server.resetHandlers();
    setWorkspaceTag(null);
  });
  afterAll(() => server.close());
  return server;
}

/** The authorised fetch with a fixed token, recording every request it passes on. */
export function recordingFetch(token: string | null = 'tok') {
  const sent: Request[] = [];
  const fetch = createAuthorisedFetch({
    apiUrl: API_URL,
    token: () => token,
    onUnauthorized: () => undefined,
    fetch: (async (input, init) => {
      const request = new Request(input, init);
      sent.push(request.clone());
      return globalThis.fetch(request);
    }) as Fetch,
  });
  return { fetch, sent };
}
