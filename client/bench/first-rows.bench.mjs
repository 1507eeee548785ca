// What a user feels of a large cached library: the time from the page's start to the first rows
// on screen with 100,000 cached drops against the same with 1,000, in the same run; the longest
// task while the rest comes in; and, in WebKitGTK, the web process's resident memory once the
// 100,000 drops are in, against a page that only parses the same list and keeps it. Each figure
// is taken in a fresh browser, in rounds, and shown as the range over the rounds.
/* global console, process, setTimeout, window -- Node runs this file; the functions passed to the page run there. */
import { rmSync } from 'node:fs';
import { launchBrowser } from '../../e2e/lib/browser.mjs';
import { buildPages, range, serveFiles, verdict, withWebKitGTK } from './benchPage.mjs';
import { dropList } from './dropList.mjs';

const LARGE = 100_000;
const SMALL = 1_000;
const ROUNDS = Number(process.env.FIRST_ROWS_ROUNDS ?? 5);
const GOAL_FIRST_ROWS = 1.25;
const GOAL_MEMORY = 1.5;
const GOAL_TASK_MS = 50;

const lists = new Map();
const listText = (count) => {
  if (!lists.has(count)) lists.set(count, JSON.stringify(dropList(count)));
  return lists.get(count);
};

/** The page's answer for `mode` with `count` drops, once it has one. */
const pageUrl = (base, mode, count) => `${base}/first-rows.html?mode=${mode}&n=${count}`;
const answered = (mode, count) =>
  `return location.search === '?mode=${mode}&n=${count}' && window.firstRows !== undefined`;

async function report(engine, rounds) {
  console.log(`${engine}, ${ROUNDS} rounds, each in a fresh browser:`);
  const ratios = rounds.map((round) => round.large.firstRows / round.small.firstRows);
  console.log(
    `  first rows, ${SMALL.toLocaleString('en')} cached drops: ${range(
      rounds.map((r) => r.small.firstRows),
      ' ms',
    )}`,
  );
  console.log(
    `  first rows, ${LARGE.toLocaleString('en')} cached drops: ${range(
      rounds.map((r) => r.large.firstRows),
      ' ms',
    )}`,
  );
  console.log(
    `    ratio ${range(ratios, 'x', 2)} (goal at most ${GOAL_FIRST_ROWS}x): ${verdict(Math.max(...ratios) <= GOAL_FIRST_ROWS)}`,
  );
  console.log(
    `  all ${LARGE.toLocaleString('en')} drops in: ${range(
      rounds.map((r) => r.large.complete),
      ' ms',
    )}`,
  );
  const tasks = rounds.map((round) => round.large.longestTask);
  console.log(
    `  longest task while the rest came in: ${range(tasks, ' ms')} (goal at most ${GOAL_TASK_MS} ms): ${verdict(Math.max(...tasks) <= GOAL_TASK_MS)}`,
  );
  if (rounds[0].loadedBytes === undefined) return;
  const mb = (bytes) => bytes / 2 ** 20;
  const memory = rounds.map((round) => round.loadedBytes / round.parsedBytes);
  console.log(
    `  web process, ${LARGE.toLocaleString('en')} drops in the library: ${range(
      rounds.map((r) => mb(r.loadedBytes)),
      ' MB',
    )}`,
  );
  console.log(
    `  web process, the same list parsed and kept: ${range(
      rounds.map((r) => mb(r.parsedBytes)),
      ' MB',
    )}`,
  );
  console.log(
    `    ratio ${range(memory, 'x', 2)} (goal at most ${GOAL_MEMORY}x): ${verdict(Math.max(...memory) <= GOAL_MEMORY)}`,
  );
}

/** Memory settles a while after the work: the heap's free pages go back to the system. */
const SETTLE_MS = 3000;
// The app reads a cache written in an earlier session: the database is given time to finish
// with the writing before the page is opened.
const WRITTEN_MS = 8000;
const settle = (ms = SETTLE_MS) => new Promise((done) => setTimeout(done, ms));

async function webKitRounds(base) {
  // A page of the list opened in a fresh browser: the cache written first in the same browser.
  const open = (mode, count, work) =>
    withWebKitGTK(async (browser) => {
      await browser.goto(pageUrl(base, 'prepare', count), answered('prepare', count), 120000);
      await settle(WRITTEN_MS);
      await browser.goto(pageUrl(base, mode, count), answered(mode, count), 120000);
      const result = await browser.execute('return window.firstRows;');
      await work?.(browser);
      return result;
    });
  const rounds = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const small = await open('show', SMALL);
    let loadedBytes;
    const large = await open('show', LARGE, async (browser) => {
      await settle();
      loadedBytes = browser.webProcessBytes();
    });
    let parsedBytes;
    await open('parse', LARGE, async (browser) => {
      await settle();
      parsedBytes = browser.webProcessBytes();
    });
    rounds.push({ small, large, loadedBytes, parsedBytes });
  }
  await report('WebKitGTK', rounds);
}

async function chromiumRounds(base) {
  const open = async (count) => {
    const browser = await launchBrowser({ hostShim: false });
    try {
      const page = await browser.newPage();
      await page.goto(pageUrl(base, 'prepare', count));
      await page.waitForFunction(() => window.firstRows !== undefined, null, { timeout: 120000 });
      await settle(WRITTEN_MS);
      await page.goto(pageUrl(base, 'show', count));
      await page.waitForFunction(() => window.firstRows !== undefined, null, { timeout: 120000 });
      return await page.evaluate(() => window.firstRows);
    } finally {
      await browser.close();
    }
  };
  const rounds = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    rounds.push({ small: await open(SMALL), large: await open(LARGE) });
  }
  await report('Chromium', rounds);
}

const out = buildPages('bench/library/vite.config.ts');
const server = await serveFiles(out, (url) =>
  url.pathname === '/drops.json'
    ? { type: 'application/json', body: listText(Number(url.searchParams.get('n'))) }
    : null,
);
try {
  const base = `http://127.0.0.1:${server.address().port}`;
  await chromiumRounds(base);
  await webKitRounds(base);
} finally {
  server.close();
  rmSync(out, { recursive: true, force: true });
}
