// @vitest-environment node
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { createAuthorisedFetch } from './authorisedFetch';
import { API_URL, recordingFetch, startApiServer } from './test/apiServer';

const server = startApiServer();

function echoHeaders() {
  return ({ request }: { request: Request }) =>
    HttpResponse.json({
      authorization: request.headers.get('authorization'),
      contentType: request.headers.get('content-type'),
    });
}

describe('authorisedFetch', () => {
  it('sends the bearer token to the API origin only', async () => {
    server.use(
      http.all(`${API_URL}/api/tessel/status`, echoHeaders()),
      http.all('https://storage.example/bucket/part', echoHeaders()),
    );
    const { fetch } = recordingFetch('secret');
    const api = await (await fetch('/api/tessel/status')).json();
    const storage = await (
      await fetch('https://storage.example/bucket/part', { method: 'PUT', body: 'x' })
    ).json();
    expect(api.authorization).toBe('Bearer secret');
    expect(storage.authorization).toBeNull();
    expect(storage.contentType).toBe('text/plain;charset=UTF-8');
  });

  it('sends no authorization without a token', async () => {
    server.use(http.get(`${API_URL}/api/tessel/status`, echoHeaders()));
    const { fetch } = recordingFetch(null);
    expect((await (await fetch(`${API_URL}/api/tessel/status`)).json()).authorization).toBeNull();
  });

  it.each([
    ['a bodiless DELETE', 'DELETE', undefined, undefined, 'application/json'],
    ['a bodiless POST', 'POST', undefined, undefined, 'application/json'],
    ['a GET', 'GET', undefined, undefined, null],
    ['a body of its own type', 'POST', 'raw', 'image/png', 'image/png'],
  ])('content type of %s', async (_, method, body, type, expected) => {
    server.use(http.all(`${API_URL}/x`, echoHeaders()));
    const { fetch } = recordingFetch();
    const headers = type ? { 'content-type': type } : undefined;
    const answer = await (await fetch(`${API_URL}/x`, { method, body, headers })).json();
    expect(answer.contentType).toBe(expected);
  });

  it('never sends cookies', async () => {
    server.use(http.get(`${API_URL}/x`, () => HttpResponse.json({})));
    const { fetch, sent } = recordingFetch();
    await fetch(`${API_URL}/x`, { credentials: 'include' });
    expect(sent[0]?.credentials).toBe('omit');
  });

  it('runs the 401 callback after the caller has seen the response', async () => {
    server.use(
      http.get(`${API_URL}/x`, () => HttpResponse.json({ error: 'unauthorized' }, { status: 401 })),
    );
    const events: string[] = [];
    const onUnauthorized = vi.fn(() => events.push('restart'));
    const fetch = createAuthorisedFetch({
      apiUrl: `${API_URL}//`,
      token: () => 't',
      onUnauthorized,
    });
    const response = await fetch(`${API_URL}/x`);
    events.push(`caller saw ${response.status}`);
    await vi.waitFor(() => expect(onUnauthorized).toHaveBeenCalledOnce());
    expect(events).toEqual(['caller saw 401', 'restart']);
  });
});
