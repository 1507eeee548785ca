import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { startApiServer } from '../api/test/apiServer';
import { setWorkspaceTag } from '../api/workspaceTag';
import { putToStorage } from './storagePut';

const server = startApiServer();
const STORAGE = 'https://storage.test/up-1/2?sig=abc';

function put(body: Blob | ArrayBuffer, signal = new AbortController().signal) {
  const sent: number[] = [];
  const result = putToStorage({
    url: STORAGE,
    headers: { 'content-type': 'application/pdf' },
    body,
    signal,
    onProgress: (bytes) => sent.push(bytes),
  });
  return { result, sent };
}

describe('the storage PUT', () => {
  it('sends the bytes and headers without the token or the workspace, and answers the etag', async () => {
    setWorkspaceTag({ id: 'ws-1', onChanged: () => {} });
    let seen: Request | undefined;
    let bytes = 0;
    server.use(
      http.put('https://storage.test/up-1/2', async ({ request }) => {
        seen = request.clone();
        bytes = (await request.arrayBuffer()).byteLength;
        return new HttpResponse(null, { headers: { etag: '"e-2"' } });
      }),
    );
    await expect(put(new Uint8Array(1_000).buffer).result).resolves.toBe('"e-2"');
    expect(bytes).toBe(1_000);
    expect(seen?.headers.get('content-type')).toBe('application/pdf');
    expect(seen?.headers.has('authorization')).toBe(false);
    expect(seen?.headers.has('x-tessel-workspace')).toBe(false);
    expect(seen?.headers.has('cookie')).toBe(false);
  });

  it.each([
    [
      'a refusal',
      () => new HttpResponse('no', { status: 403 }),
      { code: 'storage_failed', status: 403 },
    ],
    ['a lost connection', () => HttpResponse.error(), { code: 'network', status: 0 }],
  ])('fails on %s', async (_, answer, failure) => {
    server.use(http.put('https://storage.test/up-1/2', answer));
    await expect(put(new Blob(['abc'])).result).rejects.toMatchObject(failure);
  });

  it('answers null when storage sends no etag, and sends nothing once its signal fired', async () => {
    server.use(http.put('https://storage.test/up-1/2', () => new HttpResponse(null)));
    await expect(put(new Blob(['abc'])).result).resolves.toBeNull();

    const controller = new AbortController();
    controller.abort();
    await expect(put(new Blob(['abc']), controller.signal).result).rejects.toMatchObject({
      name: 'AbortError',
    });
  });
});
