import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser } from '../lib/browser.mjs';
import { bundlePage, servePage } from '../lib/clientPage.mjs';
import { tempDir } from '../lib/processes.mjs';
import { startService } from '../lib/service.mjs';
import { eventually } from '../lib/signedIn.mjs';

const ANN = 'ann@example.com';
const PART = 64 * 1024;
const STORAGE_PART = (numbers) => `^/storage/uploads/[^/]+/(${numbers})$`;
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

/**
 * The client's upload engine in Chromium, against the stand-in over real HTTP: the service cuts
 * files into 64 KiB parts, so a file of a megabyte or so is a multipart upload.
 */
describe('uploads to the stand-in', () => {
  let service;
  let pageDir;
  let files;
  let server;
  let browser;
  let page;
  let session;

  const json = async (method, path, body) => {
    const response = await service.request(method, path, { token: session?.token, body });
    assert.ok(response.ok, `${method} ${path}: ${response.status}`);
    return response.status === 204 ? null : response.json();
  };
  /** The storage PUTs the stand-in has answered, oldest first. */
  const storagePuts = async () => (await json('GET', '/__test/uploads/puts')).puts;

  /** A file on disk: written once, so its time stays what it was when chosen again. */
  const fileOnDisk = (name, bytes) => {
    const path = join(files.path, name);
    writeFileSync(path, bytes);
    return path;
  };
  const choose = (path) => page.getByLabel('File').setInputFiles(path);
  const openPage = async () => {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => 'uploadPage' in window);
  };
  const upload = () => page.evaluate((given) => window.uploadPage.upload(given), session);
  const finished = async () => {
    await page.waitForFunction(() => window.uploadPage.run()?.endedAt !== null, null, {
      timeout: 60000,
    });
    return page.evaluate(() => window.uploadPage.run());
  };
  const storedHash = async (drop) => {
    const response = await service.request('GET', `/api/tessel/files/${drop.file.id}/content`, {
      token: session.token,
    });
    assert.equal(response.status, 200);
    return sha256(Buffer.from(await response.arrayBuffer()));
  };

  before(async () => {
    service = await startService();
    await json('POST', '/__test/seed', {
      users: [{ email: ANN, name: 'Ann' }],
      workspaces: [{ personalOf: ANN, active: true }],
    });
    const { token } = await service.signIn(ANN);
    session = { apiUrl: service.origin, token };
    session.workspaceId = (await json('GET', '/api/tessel/workspaces')).activeId;
    await json('POST', '/__test/uploads', { methodThreshold: PART, partSize: PART });
    pageDir = tempDir('tessel-upload-page-');
    files = tempDir('tessel-upload-files-');
    await bundlePage('../e2e/lib/uploadPage.ts', pageDir.path);
    server = await servePage(pageDir.path);
    browser = await launchBrowser({ hostShim: false });
    page = await browser.newPage();
  });
  after(async () => {
    await browser?.close();
    server?.close();
    pageDir?.remove();
    files?.remove();
    await service?.remove();
  });

  test('a multipart upload with a fifth of its part PUTs failing completes whole', async () => {
    const bytes = randomBytes(20 * PART);
    await openPage();
    await choose(fileOnDisk('faulty.bin', bytes));
    const before = (await storagePuts()).length;
    // The first PUT of every fourth part fails: refused, forbidden (a fresh address follows),
    // or cut off halfway through its body.
    await json('POST', '/__test/faults', {
      faults: [
        { route: STORAGE_PART('2'), status: 500, error: 'internal' },
        { route: STORAGE_PART('6'), status: 403, error: 'forbidden' },
        { route: STORAGE_PART('10'), drop: true },
        { route: STORAGE_PART('14'), status: 503, error: 'internal' },
        { route: STORAGE_PART('18'), status: 403, error: 'url_expired' },
      ],
    });
    await upload();
    const run = await finished();

    assert.equal(run.error, null);
    assert.equal(await storedHash(run.result), sha256(bytes));
    const puts = (await storagePuts()).slice(before);
    assert.equal(puts.length, 25);
    assert.equal(puts.filter((put) => put.status !== 200).length, 5);
    assert.deepEqual(await page.evaluate(() => window.uploadPage.records()), []);
  });

  test('after a page reload at 3 of 10 parts, the same file sends only the other 7', async () => {
    const bytes = randomBytes(10 * PART);
    const path = fileOnDisk('resumed.bin', bytes);
    await openPage();
    await choose(path);
    // Parts 4 to 10 are held halfway, so exactly three arrive before the page goes.
    await json('POST', '/__test/faults', {
      faults: [{ route: STORAGE_PART('[4-9]|10'), stallMs: 3000, count: 7 }],
    });
    const before = (await storagePuts()).length;
    await upload();
    const [record] = await eventually(
      async () => {
        const records = await page.evaluate(() => window.uploadPage.records());
        return records[0]?.loaded === 3 * PART && records;
      },
      { what: 'three parts confirmed' },
    );
    await openPage();
    // The held PUTs end once the page has gone; then storage has seen three more.
    await eventually(async () => (await storagePuts()).length === before + 6, {
      what: 'the held PUTs to end',
    });
    await json('POST', '/__test/faults', { faults: [] });
    const reloaded = (await storagePuts()).length;

    await choose(path);
    await upload();
    const run = await finished();
    assert.equal(run.error, null);
    const resumed = (await storagePuts()).slice(reloaded);
    assert.deepEqual(
      resumed.map((put) => [put.uploadId, put.partNumber, put.status]).sort((a, b) => a[1] - b[1]),
      [4, 5, 6, 7, 8, 9, 10].map((part) => [record.uploadId, part, 200]),
    );
    assert.equal(await storedHash(run.result), sha256(bytes));
    assert.deepEqual(await page.evaluate(() => window.uploadPage.records()), []);
  });
});
