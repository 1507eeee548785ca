import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { driveApp, startDesktop } from '../lib/desktop.mjs';
import { binaries } from '../lib/paths.mjs';
import { startService } from '../lib/service.mjs';

const ANN = 'ann@example.com';
// Where the e2e build's compiled-in configuration has the service.
const SERVICE_PORT = 47821;
const PART = 48 * 1024 * 1024;

/**
 * The upload engine counts a part's bytes as its PUT reports them. In the real web view, a PUT
 * from the app's own page to a storage address of the service reports its progress while the
 * part is still on its way, not only once it has arrived.
 */
describe('a storage PUT in the real window', () => {
  let desktop;
  let service;
  let app;
  let url;

  before(async () => {
    desktop = await startDesktop();
    service = await startService({ port: SERVICE_PORT });
    const seeded = await service.request('POST', '/__test/seed', {
      body: { users: [{ email: ANN, name: 'Ann' }], workspaces: [{ personalOf: ANN, active: true }] },
    });
    assert.equal(seeded.status, 200);
    const { token } = await service.signIn(ANN);
    const call = async (path, body) => {
      const response = await service.request('POST', path, { token, body });
      assert.ok(response.ok, `${path}: ${response.status}`);
      return response.status === 204 ? null : response.json();
    };
    await call('/__test/uploads', { methodThreshold: PART, partSize: PART });
    const { uploadId } = await call('/api/tessel/files/uploads', {
      name: 'large.bin',
      size: 2 * PART,
      mime: '',
    });
    const { parts } = await call(`/api/tessel/files/uploads/${uploadId}/parts`, {
      partNumbers: [1],
    });
    url = parts[0].url;
    // Storage holds the part halfway for a while, so the PUT is seen part-way through.
    await call('/__test/faults', {
      faults: [{ route: '^/storage/uploads/', stallMs: 1500 }],
    });
    app = await driveApp(desktop, binaries.tesselE2e);
    await app.waitFor("return document.readyState === 'complete'");
  });
  after(async () => {
    await app?.close();
    await service?.remove();
    await desktop?.stop();
  });

  test('reports upload progress during a large part', async () => {
    const put = await app.executeAsync(
      `const [url, size] = arguments;
      const sent = [];
      const answer = await new Promise((resolve) => {
        const xhr = new XMLHttpRequest();
        xhr.open('PUT', url);
        xhr.upload.onprogress = (event) => sent.push(event.loaded);
        xhr.onload = () => resolve({ status: xhr.status, etag: xhr.getResponseHeader('etag') });
        xhr.onerror = () => resolve({ status: 0, etag: null });
        xhr.send(new Blob([new Uint8Array(size)]));
      });
      return { ...answer, sent };`,
      [url, PART],
    );
    assert.equal(put.status, 200);
    assert.match(put.etag ?? '', /^"[0-9a-f]+"$/);
    const during = put.sent.filter((bytes) => bytes > 0 && bytes < PART);
    assert.ok(during.length >= 2, `progress during the part: ${JSON.stringify(put.sent)}`);
    assert.deepEqual(
      put.sent,
      [...put.sent].sort((a, b) => a - b),
      'progress only grows',
    );
  });
});
