// @vitest-environment node
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { createFilesClient } from './filesClient';
import { createServiceClient } from './serviceClient';
import { recordingFetch, SERVICE, startApiServer } from './test/apiServer';
import { setWorkspaceTag } from './workspaceTag';
import { TesselApiError } from './errors';

const server = startApiServer();
const DROP = '6f1c2a9e-3b7d-4e8a-9c0f-1a2b3c4d5e6f';

function client() {
  const recorder = recordingFetch();
  return { ...recorder, service: createServiceClient(SERVICE, recorder.fetch) };
}

async function failure(promise: Promise<unknown>): Promise<TesselApiError> {
  const error = await promise.then(
    () => undefined,
    (caught: unknown) => caught,
  );
  expect(error).toBeInstanceOf(TesselApiError);
  return error as TesselApiError;
}

describe('serviceClient answers', () => {
  it('yields no value for 204, also where the operation returns one field', async () => {
    server.use(http.get(`${SERVICE}/categories`, () => new HttpResponse(null, { status: 204 })));
    await expect(client().service.listCategories()).resolves.toBeUndefined();
  });

  it('returns the named field of the answer', async () => {
    const categories = [{ slug: 'a', name: 'A', description: '', position: 0, autoArchive: false }];
    server.use(http.get(`${SERVICE}/categories`, () => HttpResponse.json({ categories, more: 1 })));
    await expect(client().service.listCategories()).resolves.toEqual(categories);
  });

  it('reads a 2xx body that is not JSON as null', async () => {
    server.use(http.get(`${SERVICE}/status`, () => HttpResponse.text('<html>ok</html>')));
    await expect(client().service.status()).resolves.toBeNull();
  });

  it.each([
    ['a string error', 403, { error: 'forbidden' }, 'forbidden'],
    ['no error field', 500, { message: 'boom' }, 'internal'],
    ['an error object', 400, { error: { code: 'x' } }, 'internal'],
    ['a body that is not JSON', 502, 'Bad gateway', 'internal'],
  ])('fails with the code of %s and the real status', async (_, status, body, code) => {
    server.use(
      http.get(`${SERVICE}/workspaces`, () =>
        typeof body === 'string'
          ? HttpResponse.text(body, { status })
          : HttpResponse.json(body, { status }),
      ),
    );
    const error = await failure(client().service.listWorkspaces());
    expect([error.code, error.status, error.message]).toEqual([code, status, code]);
  });

  it('fails with network and status 0 when no response arrives', async () => {
    server.use(http.get(`${SERVICE}/status`, () => HttpResponse.error()));
    const error = await failure(client().service.status());
    expect([error.code, error.status]).toEqual(['network', 0]);
  });
});

describe('serviceClient requests', () => {
  it('fills path parts encoded, sends the checked body and the query', async () => {
    server.use(
      http.patch(`${SERVICE}/drops/:id`, async ({ request, params }) =>
        HttpResponse.json({ id: params.id, url: request.url, body: await request.json() }),
      ),
      http.get(`${SERVICE}/drops`, ({ request }) => HttpResponse.json({ url: request.url })),
    );
    const { service, sent } = client();
    const answer = (await service.updateDrop('a/b c', {
      tags: ['  #Idea '],
      title: ' T ',
    })) as unknown as {
      id: string;
      url: string;
      body: unknown;
    };
    expect(answer.url).toBe(`${SERVICE}/drops/a%2Fb%20c`);
    expect(answer.body).toEqual({ tags: ['idea'], title: 'T' });
    expect(sent[0]?.headers.get('content-type')).toBe('application/json');
    const list = (await service.listDrops({
      updatedSince: '2026-01-01T00:00:00.000Z',
    })) as unknown as { url: string };
    expect(list.url).toBe(`${SERVICE}/drops?updatedSince=2026-01-01T00%3A00%3A00.000Z`);
    expect(((await service.listDrops()) as unknown as { url: string }).url).toBe(
      `${SERVICE}/drops`,
    );
  });

  it('sends keep-alive only where the table says', async () => {
    server.use(http.post(`${SERVICE}/new-drop/:id/:step`, () => HttpResponse.json({})));
    server.use(http.post(`${SERVICE}/drops/:id/reprocess`, () => HttpResponse.json({})));
    const { service, sent } = client();
    await service.commitDraft(DROP);
    await service.retagNote(DROP);
    await service.reprocessDrop(DROP);
    expect(sent.map((request) => request.keepalive)).toEqual([true, true, false]);
  });

  it('tags requests with the active workspace while the tag is set, the search too', async () => {
    server.use(http.get(`${SERVICE}/status`, () => HttpResponse.json({})));
    server.use(http.get(`${SERVICE}/search`, () => new HttpResponse('')));
    const { service, sent } = client();
    await service.status();
    setWorkspaceTag({ id: 'w1', onChanged: () => undefined });
    await service.status();
    // Its finds are the shown workspace's, as every other list of drops.
    await service.search('tea', 'keyword');
    expect(sent.map((request) => request.headers.get('x-tessel-workspace'))).toEqual([
      null,
      'w1',
      'w1',
    ]);
  });

  it('sends a token of its own when built with one', async () => {
    server.use(http.get(`${SERVICE}/workspaces`, () => HttpResponse.json({})));
    const sent: Request[] = [];
    const own = createServiceClient(
      SERVICE,
      async (input, init) => {
        sent.push(new Request(input, init));
        return globalThis.fetch(input, init);
      },
      { token: 'other' },
    );
    await own.listWorkspaces();
    expect(sent[0]?.headers.get('authorization')).toBe('Bearer other');
  });

  it('refuses a bad body before sending it', async () => {
    const { service, sent } = client();
    const cases: [Promise<unknown>, string][] = [
      [service.bulkUpdate({ ids: [DROP], patch: {} }), 'empty_patch'],
      [service.createProject({ name: 'P', icon: 'ph:Airplane' }), 'bad_icon'],
      [service.updateDrop(DROP, { title: 't'.repeat(501) }), 'invalid_body'],
      [service.updateDrop(DROP, { colour: 'red' } as never), 'invalid_body'],
      [(service.markInboxRead as () => Promise<void>)(), 'invalid_body'],
    ];
    for (const [promise, code] of cases) {
      const error = await failure(promise);
      expect([error.code, error.status]).toEqual([code, 0]);
      expect(error.issues.length).toBeGreaterThan(0);
    }
    expect(sent).toEqual([]);
  });
});

describe('workspace-changed check', () => {
  const changed = (activeId: string) =>
    http.get(`${SERVICE}/drops`, () =>
      HttpResponse.json({ error: 'workspace_changed', activeId }, { status: 409 }),
    );

  it.each([
    ['switches to the workspace the service names', 'w2', ['w2']],
    ['does not switch when it names the tagged one', 'w1', []],
  ])('%s', async (_, activeId, switches) => {
    server.use(changed(activeId));
    const onChanged = vi.fn();
    setWorkspaceTag({ id: 'w1', onChanged });
    const error = await failure(client().service.listDrops());
    expect([error.code, error.status]).toEqual(['workspace_changed', 409]);
    expect(onChanged.mock.calls.flat()).toEqual(switches);
  });

  it('runs for the files client too', async () => {
    server.use(
      http.get(`${SERVICE}/files/usage`, () =>
        HttpResponse.json({ error: 'workspace_changed', activeId: 'w9' }, { status: 409 }),
      ),
    );
    const onChanged = vi.fn();
    setWorkspaceTag({ id: 'w1', onChanged });
    await failure(createFilesClient(`${SERVICE}/files`, recordingFetch().fetch).usage());
    expect(onChanged).toHaveBeenCalledWith('w9');
  });
});

describe('filesClient', () => {
  it('sends raw bytes with their own type and fills query defaults', async () => {
    server.use(
      http.post(`${SERVICE}/files/:id/thumbnail`, async ({ request }) =>
        HttpResponse.json({
          thumbnailUrl: `${request.headers.get('content-type')} ${(await request.arrayBuffer()).byteLength}`,
        }),
      ),
      http.get(`${SERVICE}/files/:id/url`, ({ request }) =>
        HttpResponse.json({ url: request.url }),
      ),
    );
    const files = createFilesClient(`${SERVICE}/files`, recordingFetch().fetch);
    const bytes = new Uint8Array([1, 2, 3]).buffer;
    expect(await files.setThumbnail('f1', bytes)).toEqual({ thumbnailUrl: 'image/png 3' });
    expect(await files.setThumbnail('f1', bytes, 'image/webp')).toEqual({
      thumbnailUrl: 'image/webp 3',
    });
    expect(await files.fileUrl('f1')).toEqual({
      url: `${SERVICE}/files/f1/url?disposition=attachment`,
    });
    expect(await files.fileUrl('f1', { disposition: 'inline', version: 3 })).toEqual({
      url: `${SERVICE}/files/f1/url?disposition=inline&version=3`,
    });
    expect(files.contentUrl('a b', 2)).toBe(`${SERVICE}/files/a%20b/content?version=2`);
  });
});
