// @vitest-environment node
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { createAgentsClient } from './agentsClient';
import { createChatClient } from './chatClient';
import { AgentsApiError, ChatApiError, TesselApiError } from './errors';
import { createExtrasClient } from './extrasClient';
import { API_URL, recordingFetch, SERVICE, startApiServer } from './test/apiServer';
import { setWorkspaceTag } from './workspaceTag';

const server = startApiServer();

describe('extrasClient', () => {
  const extras = () => createExtrasClient(SERVICE, recordingFetch().fetch);

  it('fails with a plain error named by the status', async () => {
    server.use(
      http.get(`${SERVICE}/digest`, () =>
        HttpResponse.json({ error: 'forbidden' }, { status: 403 }),
      ),
    );
    const error = await extras()
      .digest()
      .catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(Error);
    expect(error).not.toBeInstanceOf(TesselApiError);
    expect((error as Error).message).toBe('403');
  });

  it('reads a 404 where the table says', async () => {
    server.use(
      http.post(`${SERVICE}/share/pending/:id`, () => new HttpResponse(null, { status: 404 })),
      http.delete(`${SERVICE}/sources/:id`, () => new HttpResponse(null, { status: 404 })),
      http.get(`${SERVICE}/sources/browsers`, () => new HttpResponse(null, { status: 404 })),
    );
    await expect(extras().takeShare('s1')).resolves.toBeNull();
    await expect(extras().disconnectSource('src')).resolves.toBeUndefined();
    await expect(extras().browsers()).resolves.toBeNull();
  });

  it('returns the shared item of a share', async () => {
    const share = { url: 'https://a.example', text: null, title: 'A', files: [] };
    server.use(http.post(`${SERVICE}/share/pending/:id`, () => HttpResponse.json({ share })));
    await expect(extras().takeShare('s1')).resolves.toEqual(share);
  });

  it('fails saveLinks with the service code', async () => {
    server.use(
      http.post(`${SERVICE}/links/save`, () =>
        HttpResponse.json({ error: 'rate_limited' }, { status: 429 }),
      ),
    );
    await expect(extras().saveLinks({ urls: ['https://a.example'] })).rejects.toMatchObject({
      code: 'rate_limited',
      status: 429,
    });
  });

  it.each([
    ['missing on 404', () => new HttpResponse(null, { status: 404 }), { state: 'missing' }],
    ['error on another failure', () => HttpResponse.json({}, { status: 500 }), { state: 'error' }],
    ['error without a response', () => HttpResponse.error(), { state: 'error' }],
    [
      'ready with the document',
      () => HttpResponse.json({ html: '<p>' }),
      { state: 'ready', document: { html: '<p>' } },
    ],
  ])('reads the reader as %s', async (_, answer, expected) => {
    server.use(http.get(`${SERVICE}/reader/:id`, answer));
    await expect(extras().reader('d1')).resolves.toEqual(expected);
  });

  it('checks a 409 without taking the body from the caller', async () => {
    server.use(
      http.get(`${SERVICE}/sources`, () =>
        HttpResponse.json({ error: 'workspace_changed', activeId: 'w2' }, { status: 409 }),
      ),
    );
    const onChanged = vi.fn();
    setWorkspaceTag({ id: 'w1', onChanged });
    const { fetch, sent } = recordingFetch();
    await expect(createExtrasClient(SERVICE, fetch).sources()).rejects.toThrow('409');
    expect(onChanged).toHaveBeenCalledWith('w2');
    expect(sent[0]?.headers.get('x-tessel-workspace')).toBe('w1');
  });
});

describe('agents client', () => {
  const agents = () => {
    const recorder = recordingFetch();
    return { ...recorder, agents: createAgentsClient(`${SERVICE}/agents`, recorder.fetch) };
  };

  it.each([
    ['a string error', { error: 'invalid_request' }, 'invalid_request'],
    ['the code of an error object', { error: { code: 'quota', message: 'x' } }, 'quota'],
    ['an error object without a code', { error: { message: 'x' } }, 'internal'],
    ['a body that is not JSON', 'oops', 'internal'],
  ])('takes %s as the code', async (_, body, code) => {
    server.use(
      http.patch(`${SERVICE}/agents/keys/:id`, () =>
        typeof body === 'string'
          ? HttpResponse.text(body, { status: 400 })
          : HttpResponse.json(body, { status: 400 }),
      ),
    );
    const error = await agents()
      .agents.renameKey('k1', { name: 'n' })
      .catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(AgentsApiError);
    expect(error).toMatchObject({ code, status: 400 });
  });

  it('sends JSON bodies without the workspace header and reads 204 as no value', async () => {
    server.use(
      http.post(`${SERVICE}/agents/keys`, async ({ request }) =>
        HttpResponse.json({ key: await request.json(), secret: 's' }, { status: 201 }),
      ),
      http.delete(`${SERVICE}/agents/keys/:id`, () => new HttpResponse(null, { status: 204 })),
    );
    setWorkspaceTag({ id: 'w1', onChanged: () => undefined });
    const { agents: client, sent } = agents();
    const created = await client.createKey({ name: 'n', scopes: ['tessel:read'] });
    expect(created?.secret).toBe('s');
    await expect(client.deleteKey('k 1')).resolves.toBeUndefined();
    expect(sent.map((request) => request.headers.get('content-type'))).toEqual([
      'application/json',
      'application/json',
    ]);
    expect(sent.map((request) => request.headers.get('x-tessel-workspace'))).toEqual([null, null]);
    expect(sent[1]?.url).toBe(`${SERVICE}/agents/keys/k%201`);
  });
});

describe('chat path client', () => {
  const chat = () => createChatClient(`${API_URL}/api`, recordingFetch().fetch);

  it('names URL paths with dotted paths', () => {
    expect(chat().url('ai.chat.suggestions', { locale: 'ko' })).toBe(
      `${API_URL}/api/ai/chat/suggestions?locale=ko`,
    );
  });

  it('reads history pages and fails with the body text', async () => {
    server.use(
      http.get(`${API_URL}/api/history`, ({ request }) =>
        HttpResponse.json({ chats: [], hasMore: false, url: request.url }),
      ),
      http.delete(`${API_URL}/api/chat`, () =>
        HttpResponse.json({ message: 'nope' }, { status: 403 }),
      ),
    );
    expect(await chat().history('c1')).toMatchObject({
      url: `${API_URL}/api/history?ending_before=c1&limit=10`,
    });
    const error = await chat()
      .deleteChat('c1')
      .catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(ChatApiError);
    expect(error).toMatchObject({ status: 403, message: '{"message":"nope"}' });
  });
});
