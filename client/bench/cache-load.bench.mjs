// Loading a cached list of 50,000 drops into the library store, against JSON.parse of the same
// list measured in the same rounds: in Chromium, and in WebKitGTK, the app's own engine, each
// with its real indexed database.
/* global console, window -- Node runs this file; the functions passed to the page run there. */
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../../e2e/lib/browser.mjs';
import { bundlePage, inWebKitGTK, servePage } from './benchPage.mjs';

const DROPS = 50_000;
const ROUNDS = 7;
// WebKitGTK offers a page no way to collect the heap first: more rounds steady its medians.
const WEBKIT_ROUNDS = 11;
const GOAL = 1.5;

function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

/** Drops shaped as the service sends them, with text of a realistic length. */
function dropList(count) {
  const next = random(42);
  const words = 'link post note tessel library cache design travel recipe music video paper'.split(
    ' ',
  );
  const text = (n) =>
    Array.from({ length: n }, () => words[Math.floor(next() * words.length)]).join(' ');
  const time = (i) => new Date(Date.UTC(2024, 0, 1) + i * 60_000).toISOString();
  const drops = Array.from({ length: count }, (_, i) => ({
    id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
    kind: 'link',
    platform: i % 3 === 0 ? 'x' : 'web',
    url: `https://example.com/${i}/${text(2).replace(/ /g, '-')}`,
    originalUrl: null,
    title: text(6),
    summary: text(30),
    text: null,
    note: null,
    noteTruncated: false,
    categories: [words[i % words.length]],
    category: words[i % words.length],
    aiCategories: [],
    tags: [words[i % 5], words[(i + 3) % 7]],
    aiTags: [words[i % 4]],
    projectIds: [],
    favorite: i % 11 === 0,
    archived: i % 17 === 0,
    pinnedAt: null,
    reviewedAt: i % 2 === 0 ? time(i) : null,
    savedAt: time(i),
    updatedAt: time(i),
    deletedAt: null,
    publishedAt: null,
    status: 'ready',
    error: null,
    author: { name: text(2), handle: `@user${i % 900}`, avatarUrl: null },
    addedBy: null,
    slack: { channelId: 'C0TESSEL', permalink: null },
    via: null,
    thumbnailUrl: `https://example.com/thumbs/${i}.jpg`,
    media: [{ type: 'image', url: `https://example.com/media/${i}.jpg`, width: 800, height: 600 }],
    stats: null,
    attachments: null,
    file: null,
  }));
  return { drops, serverTime: time(count), deletedIds: [] };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const STEPS = ['parseOnce', 'handOverOnce', 'parsePartsOnce', 'readOnce', 'loadOnce'];

/**
 * Alternating rounds of every step, so that a busy machine weighs on all alike; `run` runs one
 * step of the page's `cacheBench` with the list's size and answers its milliseconds.
 */
async function measure(engine, rounds, setup, run) {
  const figures = Object.fromEntries(STEPS.map((step) => [step, []]));
  for (let round = 0; round < rounds; round += 1) {
    for (const step of STEPS) figures[step].push(await run(step, setup.count));
  }
  const [parse, handOver, parts, read, load] = STEPS.map((step) => median(figures[step]));
  const times = (ms) => `${ms.toFixed(1)} ms (${(ms / parse).toFixed(2)}x)`;
  const ratio = load / parse;
  console.log(`${engine}, median of ${rounds} rounds:`);
  console.log(`  JSON.parse of the list: ${parse.toFixed(1)} ms`);
  // The database's share and the parser's, each measured alone: the page's thread does both,
  // one part after another, so a read costs about their sum whatever the form of the load.
  console.log(`  the database handing the parts over, unparsed: ${times(handOver)}`);
  console.log(`  parsing the parts, already in memory: ${times(parts)}`);
  console.log(`    the two added up: ${times(handOver + parts)}`);
  console.log(`  reading the cached list back, parts parsed: ${times(read)}`);
  console.log(
    `  load from the cache into the library store: ${load.toFixed(1)} ms (${(load / read).toFixed(2)}x the read)`,
  );
  console.log(
    `  ratio ${ratio.toFixed(2)} (goal at most ${GOAL}): ${ratio <= GOAL ? 'met' : 'NOT met'}`,
  );
}

async function inChromium(url) {
  // The page brings no host bridge and needs none.
  const browser = await launchBrowser({ hostShim: false });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => 'cacheBench' in window);
    const setup = await page.evaluate(() => window.cacheBench.prepare());
    console.log(`cached drops: ${setup.count}, list JSON ${(setup.bytes / 1e6).toFixed(1)} MB`);
    // Each measurement starts from a collected heap, so that the garbage of the one before
    // does not fall on it.
    const session = await browser.context.newCDPSession(page);
    await measure('Chromium', ROUNDS, setup, async (step, count) => {
      await session.send('HeapProfiler.collectGarbage');
      return page.evaluate(([name, arg]) => window.cacheBench[name](arg), [step, count]);
    });
  } finally {
    await browser.close();
  }
}

/** The same page in WebKitGTK's test browser, driven by WebKitWebDriver on a private desktop. */
function inWebKit(url) {
  return inWebKitGTK(url, "return 'cacheBench' in window", async (browser) => {
    const setup = await browser.executeAsync('return await window.cacheBench.prepare();');
    await measure('WebKitGTK', WEBKIT_ROUNDS, setup, (step, count) =>
      browser.executeAsync('return await window.cacheBench[arguments[0]](arguments[1]);', [
        step,
        count,
      ]),
    );
  });
}

const outDir = mkdtempSync(join(tmpdir(), 'tessel-cache-bench-'));
let server;
try {
  await bundlePage('bench/cacheLoadPage.ts', outDir);
  server = await servePage(outDir, {
    '/drops.json': { type: 'application/json', body: JSON.stringify(dropList(DROPS)) },
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  await inChromium(url);
  await inWebKit(url);
} finally {
  server?.close();
  rmSync(outDir, { recursive: true, force: true });
}
