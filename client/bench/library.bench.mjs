// The library under 100,000 drops in Chromium: derivation of the visible list against a plain
// filter-and-sort of the same drops, and the longest task that blocks the page while the list is
// shown, scrolled, and changed. Prints the figures; never part of the tests.
/* global console, process, URL, window, document, PerformanceObserver, requestAnimationFrame, setTimeout -- Node runs this file; the functions passed to the page run there. */
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../e2e/lib/browser.mjs';

const clientDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const COUNT = Number(process.env.LIBRARY_BENCH_DROPS ?? 100_000);
const GOAL_RATIO = 3;
const GOAL_BLOCK_MS = 50;
const ROUNDS = Number(process.env.LIBRARY_BENCH_ROUNDS ?? 5);

function build() {
  const out = mkdtempSync(join(tmpdir(), 'tessel-library-bench-'));
  execFileSync(
    join(clientDir, 'node_modules/.bin/vite'),
    ['build', '--config', 'bench/library/vite.config.ts'],
    {
      cwd: clientDir,
      env: { ...process.env, BENCH_OUT: out },
      stdio: ['ignore', 'ignore', 'inherit'],
    },
  );
  return out;
}

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
};

function serve(root) {
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    const file = join(root, path === '/' ? 'index.html' : path);
    if (!file.startsWith(root) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

/** Runs `action` in the page and answers the longest task (ms) that ran meanwhile. */
async function longestTask(page, action) {
  await page.evaluate(() => {
    window.__tasks = [];
    window.__observer?.disconnect();
    window.__observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.__tasks.push(entry.duration);
    });
    window.__observer.observe({ type: 'longtask' });
  });
  await action();
  // Long tasks are reported after they end; give the last one a frame or two.
  await page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 100))),
  );
  return page.evaluate(() => Math.max(0, ...window.__tasks));
}

const out = build();
const server = await serve(out);
// The page brings its own quiet host: the harness's bridge would poll a server that is not there.
const browser = await launchBrowser({ hostShim: false });
try {
  const page = await browser.newPage();
  const origin = `http://127.0.0.1:${server.address().port}`;
  await page.goto(`${origin}/?n=${COUNT}`);
  await page.waitForSelector('.compact-list .row');

  console.log(`library with ${COUNT.toLocaleString('en')} drops`);
  const derivations = await page.evaluate(() => window.__bench.derive());
  for (const { name, library, baseline, ratio } of derivations) {
    const verdict = ratio <= GOAL_RATIO ? 'ok' : 'OVER GOAL';
    console.log(
      `  ${name}: ${library.toFixed(1)} ms, plain ${baseline.toFixed(1)} ms, ratio ${ratio.toFixed(2)} (goal <= ${GOAL_RATIO}) ${verdict}`,
    );
  }

  // This machine's own hiccups can stretch any one task: each case runs in rounds, and the
  // median of the rounds' longest tasks is held against the goal, the worst shown beside it.
  const SCROLLER = '.list-area__scroll';
  const cases = {
    // Loaded as the app loads it into an empty library: the service's list read in, indexed
    // and shown.
    'show the list': {
      before: () => page.evaluate(() => window.__bench.empty()),
      act: () =>
        page.evaluate(async () => {
          await window.__bench.load();
          await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50)));
        }),
    },
    'scroll the list': async () => {
      await page.mouse.move(800, 500);
      for (let step = 0; step < 60; step += 1) {
        await page.mouse.wheel(0, 2400);
        await page.waitForTimeout(16);
      }
      await page.evaluate((scroller) => {
        document.querySelector(scroller).scrollTop = 1e9;
      }, SCROLLER);
      await page.waitForTimeout(100);
    },
    'change the view': () =>
      page.evaluate(async () => {
        window.__bench.library.openView('platform:youtube');
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50)));
        window.__bench.library.openView('all');
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50)));
      }),
    'show the gallery': async () => {
      await page.evaluate(() => window.__bench.library.setLayout('gallery'));
      await page.waitForSelector('.gallery .card');
      for (let step = 0; step < 30; step += 1) {
        await page.mouse.wheel(0, 3000);
        await page.waitForTimeout(16);
      }
    },
  };
  const layout = await page.evaluate(() => window.__bench.library.store.getState().layout);
  // Each round starts with the garbage of the rounds before it collected, so that a round is
  // charged only for the collections its own work brings.
  const cdp = await page.context().newCDPSession(page);
  for (const [name, task] of Object.entries(cases)) {
    const { before, act } = typeof task === 'function' ? { act: task } : task;
    const rounds = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      if (before) {
        await before();
        await page.waitForTimeout(200);
      }
      rounds.push(await longestTask(page, act));
      // Every round starts where the first did: at the top, in the first layout.
      await page.evaluate(
        ([scroller, first]) => {
          window.__bench.library.setLayout(first);
          document.querySelector(scroller).scrollTop = 0;
        },
        [SCROLLER, layout],
      );
      await cdp.send('HeapProfiler.collectGarbage');
      await page.waitForTimeout(200);
    }
    const sorted = [...rounds].sort((a, b) => a - b);
    const median = sorted[Math.floor(sorted.length / 2)];
    const within = rounds.filter((ms) => ms <= GOAL_BLOCK_MS).length;
    const verdict = median <= GOAL_BLOCK_MS ? 'ok' : 'OVER GOAL';
    console.log(
      `  longest blocking task, ${name}: median ${median.toFixed(0)} ms, worst ${sorted.at(-1).toFixed(0)} ms, ${within} of ${ROUNDS} rounds within ${GOAL_BLOCK_MS} ms (goal: median <= ${GOAL_BLOCK_MS}) ${verdict}`,
    );
  }
} finally {
  await browser.close();
  server.close();
  rmSync(out, { recursive: true, force: true });
}
