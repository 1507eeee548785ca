// Loading a cached list of 50,000 drops into the library store, in Chromium with its real
// indexed database, against JSON.parse of the same list measured in the same rounds.
/* global console, fetch, window -- Node runs this file; the functions passed to the page run there. */
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const DROPS = 50_000;
const ROUNDS = 7;
const GOAL = 1.5;

const clientDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const repoRoot = resolve(clientDir, '..');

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

async function bundle(outDir) {
  const clientRequire = createRequire(join(clientDir, 'package.json'));
  const { build } = await import(pathToFileURL(clientRequire.resolve('vite')).href);
  await build({
    configFile: false,
    root: clientDir,
    logLevel: 'silent',
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      outDir,
      emptyOutDir: true,
      target: 'es2022',
      lib: { entry: join(clientDir, 'bench/cacheLoadPage.ts'), formats: ['es'], fileName: 'page' },
    },
  });
}

function serve(outDir, json) {
  const page =
    '<!doctype html><meta charset="utf-8"><script type="module" src="/page.js"></script>';
  const server = createServer((request, response) => {
    if (request.url === '/') response.setHeader('content-type', 'text/html').end(page);
    else if (request.url === '/page.js')
      response
        .setHeader('content-type', 'text/javascript')
        .end(readFileSync(join(outDir, 'page.js')));
    else if (request.url === '/drops.json')
      response.setHeader('content-type', 'application/json').end(json);
    else response.writeHead(404).end();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const outDir = mkdtempSync(join(tmpdir(), 'tessel-cache-bench-'));
const profile = mkdtempSync(join(tmpdir(), 'tessel-cache-bench-profile-'));
let server;
let context;
try {
  await bundle(outDir);
  const json = JSON.stringify(dropList(DROPS));
  server = await serve(outDir, json);
  const e2eRequire = createRequire(join(repoRoot, 'e2e/package.json'));
  const { chromium } = e2eRequire('playwright-core');
  context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => 'cacheBench' in window);
  const setup = await page.evaluate(async () => {
    const text = await (await fetch('/drops.json')).text();
    window.benchText = text;
    return { count: await window.cacheBench.prepare(text), bytes: text.length };
  });
  // Each measurement starts from a collected heap, so that the garbage of the one before does
  // not fall on it; alternating rounds let a busy machine weigh on both sides alike.
  const session = await context.newCDPSession(page);
  const measure = async (step) => {
    await session.send('HeapProfiler.collectGarbage');
    return page.evaluate(step, setup.count);
  };
  const figures = { ...setup, parse: [], handOver: [], parts: [], read: [], load: [] };
  for (let round = 0; round < ROUNDS; round += 1) {
    figures.parse.push(await measure(() => window.cacheBench.parseOnce(window.benchText)));
    figures.handOver.push(await measure((count) => window.cacheBench.handOverOnce(count)));
    figures.parts.push(await measure((count) => window.cacheBench.parsePartsOnce(count)));
    figures.read.push(await measure((count) => window.cacheBench.readOnce(count)));
    figures.load.push(await measure((count) => window.cacheBench.loadOnce(count)));
  }
  const parse = median(figures.parse);
  const handOver = median(figures.handOver);
  const parts = median(figures.parts);
  const read = median(figures.read);
  const load = median(figures.load);
  const ratio = load / parse;
  console.log(`cached drops: ${figures.count}, list JSON ${(figures.bytes / 1e6).toFixed(1)} MB`);
  console.log(`JSON.parse of the list: median ${parse.toFixed(1)} ms`);
  const times = (ms) => `${ms.toFixed(1)} ms (${(ms / parse).toFixed(2)}x)`;
  // The database's share and the parser's, each measured alone: the page's thread does both,
  // one part after another, so a read costs about their sum whatever the form of the load.
  console.log(`the database handing the parts over, unparsed: median ${times(handOver)}`);
  console.log(`parsing the parts, already in memory: median ${times(parts)}`);
  console.log(`  the two added up: ${times(handOver + parts)}`);
  // The part of the load that is the indexed database's and the parser's alone.
  console.log(
    `reading the cached list back, parts parsed: median ${read.toFixed(1)} ms (${(read / parse).toFixed(2)}x)`,
  );
  console.log(`load from the cache into the library store: median ${load.toFixed(1)} ms`);
  console.log(
    `ratio ${ratio.toFixed(2)} (goal at most ${GOAL}): ${ratio <= GOAL ? 'met' : 'NOT met'}`,
  );
} finally {
  await context?.close();
  server?.close();
  rmSync(outDir, { recursive: true, force: true });
  rmSync(profile, { recursive: true, force: true });
}
