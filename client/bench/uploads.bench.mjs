// Uploads as the app's engines send them. A 256 MiB file goes to the stand-in on loopback through
// the client's upload engine (the service's 8 MiB parts, three workers, a resume record kept),
// and the same bytes go as plain PUTs to the same storage route (64 MiB each, the most one PUT
// carries), in the same run: the engine's throughput against the plain PUTs'. Then, while a
// 1 GiB file goes up, the page's resident memory is sampled: its growth against what the parts
// in flight may hold (workers × part size × 2). Both in WebKitGTK and in Chromium, in rounds,
// shown as the range over the rounds.
/* global clearInterval, console, process, setInterval, setTimeout, window -- Node runs this file; the functions passed to the page run there. */
import { randomBytes } from 'node:crypto';
import { openSync, closeSync, readFileSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from '../../e2e/lib/browser.mjs';
import { bundlePage, servePage } from '../../e2e/lib/clientPage.mjs';
import { tempDir } from '../../e2e/lib/processes.mjs';
import { startService } from '../../e2e/lib/service.mjs';
import { descendants, range, residentBytes, verdict, withWebKitGTK } from './benchPage.mjs';

const MiB = 1024 * 1024;
const THROUGHPUT_BYTES = 256 * MiB;
const MEMORY_BYTES = 1024 * MiB;
const PART = 8 * MiB;
const RAW_PART = 64 * MiB;
const WORKERS = 3;
const ROUNDS = Number(process.env.UPLOAD_ROUNDS ?? 3);
const GOAL_THROUGHPUT = 0.8;
const MEMORY_BOUND = WORKERS * PART * 2;
const EMAIL = 'bench@example.com';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

/** A file of random bytes, written a piece at a time. */
function randomFile(path, size) {
  const fd = openSync(path, 'w');
  for (let written = 0; written < size; written += 16 * MiB) writeSync(fd, randomBytes(16 * MiB));
  closeSync(fd);
  return path;
}

const service = await startService();
const files = tempDir('tessel-upload-bench-');
const pageDir = tempDir('tessel-upload-bench-page-');
let server;
try {
  const json = async (method, path, body) => {
    const response = await service.request(method, path, { token: session.token, body });
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status}`);
    return response.status === 204 ? null : response.json();
  };
  const session = { apiUrl: service.origin, resumable: process.env.UPLOAD_RESUMABLE !== '0' };
  await json('POST', '/__test/seed', {
    users: [{ email: EMAIL, name: 'Bench' }],
    workspaces: [{ personalOf: EMAIL, active: true }],
  });
  session.token = (await service.signIn(EMAIL)).token;
  session.workspaceId = (await json('GET', '/api/tessel/workspaces')).activeId;
  const cutInto = (partSize) =>
    json('POST', '/__test/uploads', { methodThreshold: partSize, partSize });

  const throughputFile = randomFile(join(files.path, 'throughput.bin'), THROUGHPUT_BYTES);
  const memoryFile = randomFile(join(files.path, 'memory.bin'), MEMORY_BYTES);
  await bundlePage('../e2e/lib/uploadPage.ts', pageDir.path);
  server = await servePage(pageDir.path);
  const url = `http://127.0.0.1:${server.address().port}/`;

  /** Waits for the page's run to end and answers it; a failed run stops the benchmark. */
  const ended = async (browser) => {
    for (;;) {
      const run = await browser.run();
      if (run?.endedAt !== null && run?.endedAt !== undefined) {
        if (run.error) throw new Error(`the upload failed: ${JSON.stringify(run.error)}`);
        return run;
      }
      await pause(50);
    }
  };
  /** From the start until every byte is in storage (the completion asked for). */
  const seconds = (run) => (run.sentAt - run.startedAt) / 1000;

  /** The same bytes as plain PUTs, one after another, to a multipart upload's part addresses. */
  async function rawPuts(browser, path, size) {
    await cutInto(RAW_PART);
    const { uploadId, parts } = await json('POST', '/api/tessel/files/uploads', {
      name: 'raw.bin',
      size,
      mime: '',
    });
    const partNumbers = Array.from({ length: parts }, (_, index) => index + 1);
    const urls = (
      await json('POST', `/api/tessel/files/uploads/${uploadId}/parts`, { partNumbers })
    ).parts.map((part) => part.url);
    await browser.choose(path);
    await browser.start('rawPuts', [urls, RAW_PART]);
    const run = await ended(browser);
    await json('DELETE', `/api/tessel/files/uploads/${uploadId}`);
    return seconds(run);
  }

  /** How much the page's resident memory grows while `send` runs, sampled every 100 ms. */
  async function growth(browser, send) {
    await browser.choose(memoryFile);
    await pause(2000);
    const baseline = browser.memory();
    let highest = baseline;
    const sampling = setInterval(() => (highest = Math.max(highest, browser.memory())), 100);
    try {
      await send();
    } finally {
      clearInterval(sampling);
    }
    return (highest - baseline) / MEMORY_BOUND;
  }

  async function engineUpload(browser, path) {
    await cutInto(PART);
    await browser.choose(path);
    await browser.start('upload', [session]);
    return ended(browser);
  }

  async function measure(name, browser) {
    const ratios = [];
    const speeds = { raw: [], engine: [], whole: [] };
    const growths = { raw: [], engine: [] };
    for (let round = 0; round < ROUNDS; round += 1) {
      const raw = await rawPuts(browser, throughputFile, THROUGHPUT_BYTES);
      const run = await engineUpload(browser, throughputFile);
      const engine = seconds(run);
      speeds.raw.push(THROUGHPUT_BYTES / MiB / raw);
      speeds.engine.push(THROUGHPUT_BYTES / MiB / engine);
      speeds.whole.push(THROUGHPUT_BYTES / MiB / ((run.endedAt - run.startedAt) / 1000));
      ratios.push(raw / engine);

      growths.raw.push(await growth(browser, () => rawPuts(browser, memoryFile, MEMORY_BYTES)));
      growths.engine.push(await growth(browser, () => engineUpload(browser, memoryFile)));
    }
    console.log(`${name}, ${ROUNDS} rounds:`);
    console.log(`  plain PUTs of 256 MiB: ${range(speeds.raw, ' MB/s', 0)}`);
    console.log(`  the upload engine, 256 MiB in 8 MiB parts: ${range(speeds.engine, ' MB/s', 0)}`);
    console.log(
      `    with beginning and completing (the service joins the parts): ${range(speeds.whole, ' MB/s', 0)}`,
    );
    console.log(
      `    throughput ratio ${range(ratios, 'x', 2)} (goal at least ${GOAL_THROUGHPUT}x): ${verdict(Math.min(...ratios) >= GOAL_THROUGHPUT)}`,
    );
    console.log(
      `  page memory growth during a 1 GiB upload, against workers × part size × 2 (${MEMORY_BOUND / MiB} MiB): ${range(growths.engine, 'x', 2)} (goal at most 1x): ${verdict(Math.max(...growths.engine) <= 1)}`,
    );
    console.log(`    the same 1 GiB as plain PUTs, for reference: ${range(growths.raw, 'x', 2)}`);
  }

  await withWebKitGTK(async (browser) => {
    await browser.goto(url, "return 'uploadPage' in window", 30000);
    await measure('WebKitGTK', {
      choose: (path) => browser.chooseFile('input[type=file]', path),
      start: (method, args) =>
        browser.execute(`window.uploadPage[arguments[0]](...arguments[1]);`, [method, args]),
      run: () => browser.execute('return window.uploadPage.run();'),
      memory: () => browser.webProcessBytes(),
    });
  });

  const chromium = await launchBrowser({ hostShim: false });
  try {
    const page = await chromium.newPage();
    await page.goto(url);
    await page.waitForFunction(() => 'uploadPage' in window);
    // The page's renderer: the largest renderer process this benchmark started.
    const renderers = () =>
      descendants(process.pid).filter((pid) => {
        try {
          return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
        } catch {
          return false;
        }
      });
    await measure('Chromium', {
      choose: (path) => page.locator('input[type=file]').setInputFiles(path),
      start: (method, args) =>
        page.evaluate(([name, given]) => window.uploadPage[name](...given), [method, args]),
      run: () => page.evaluate(() => window.uploadPage.run()),
      memory: () => Math.max(0, ...renderers().map(residentBytes)),
    });
  } finally {
    await chromium.close();
  }
} finally {
  server?.close();
  pageDir.remove();
  files.remove();
  await service.remove();
}
