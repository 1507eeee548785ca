// Loading a cached list of 50,000 drops into the library store, against reading the cached list
// back alone (the database handing its parts over, and their parsing) and against JSON.parse of
// the same list, measured in the same rounds: in Chromium, and in WebKitGTK, the app's own
// engine, each with its real indexed database.
/* global console, window -- Node runs this file; the functions passed to the page run there. */
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../../e2e/lib/browser.mjs';
import { bundlePage, inWebKitGTK, servePage } from './benchPage.mjs';
import { dropList } from './dropList.mjs';

const DROPS = 50_000;
const ROUNDS = 7;
// WebKitGTK offers a page no way to collect the heap first: more rounds steady its medians.
const WEBKIT_ROUNDS = 11;
// The load against the read alone.
const GOAL = 1.3;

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
  const ratio = load / read;
  console.log(`${engine}, median of ${rounds} rounds:`);
  console.log(`  JSON.parse of the list: ${parse.toFixed(1)} ms`);
  // The database's share and the parser's, each measured alone: the page's thread does both,
  // one part after another, so a read costs about their sum whatever the form of the load.
  console.log(`  the database handing the parts over, unparsed: ${times(handOver)}`);
  console.log(`  parsing the parts, already in memory: ${times(parts)}`);
  console.log(`    the two added up: ${times(handOver + parts)}`);
  console.log(`  reading the cached list back, parts parsed: ${times(read)}`);
  console.log(`  load from the cache into the library store, every drop in: ${times(load)}`);
  console.log(
    `  ratio to the read ${ratio.toFixed(2)} (goal at most ${GOAL}): ${ratio <= GOAL ? 'met' : 'NOT met'}`,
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
