// Local search over 100,000 drops as the user types: each keystroke (the query set, the list
// worked out again, the palette's first 30) against a plain substring scan of the same folded
// fields and against MiniSearch indexing the same fields, all measured in the same rounds; and
// the first keystroke on drops never searched, with the longest task it costs the page. In
// Chromium, and in WebKitGTK, the app's own engine. Prints the figures; never part of the tests.
/* global console, process, setTimeout, window -- Node runs this file; the functions passed to the page run there. */
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../../e2e/lib/browser.mjs';
import { bundlePage, inWebKitGTK, servePage, verdict } from './benchPage.mjs';

const DROPS = Number(process.env.SEARCH_BENCH_DROPS ?? 100_000);
const ROUNDS = Number(process.env.SEARCH_BENCH_ROUNDS ?? 5);
const GOAL_RATIO = 2;
const GOAL_TASK_MS = 50;

const typed = (text) => Array.from({ length: text.length }, (_, at) => text.slice(0, at + 1));
const SEQUENCES = [
  typed('restaurant'),
  typed('seoul café'),
  // Korean arrives a syllable at a time once the input method commits it.
  ['카', '카페', '카페에', '카페에서'],
  // A typing slip: from "restar" on, the word is nowhere and near words stand in for it.
  typed('restarant').slice(5),
  typed('-draft notes'),
];
const FIRST_KEY = 'r';
const FIRST_SLIP = 'restar';

const ms = (value) => `${value.toFixed(1)} ms`;

function reportCold(name, cold) {
  console.log(
    `  ${name}: ranked list after ${ms(cold.total)} (the key's own task ${ms(cold.key)}), ` +
      `longest task ${ms(cold.longestTask)} (goal <= ${GOAL_TASK_MS} ms: ` +
      `${verdict(cold.longestTask <= GOAL_TASK_MS)})`,
  );
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

/**
 * Runs the page's steps and prints what they measured. `start(name, args)` starts a step in the
 * page and `poll()` answers its result once there (null before); `collect()` collects the page's
 * garbage where the engine lets a driver do so.
 */
async function measure(engine, start, poll, collect = async () => undefined) {
  const call = async (name, ...args) => {
    await start(name, args);
    for (;;) {
      const answer = await poll();
      if (answer && 'error' in answer) throw new Error(`${name}: ${answer.error}`);
      if (answer) return answer.value;
      await new Promise((done) => setTimeout(done, 100));
    }
  };
  const { count } = await call('prepare', DROPS);
  console.log(`${engine}, ${count.toLocaleString('en')} drops:`);
  reportCold(
    `first keystroke "${FIRST_KEY}", nothing folded yet`,
    await call('coldKeystroke', FIRST_KEY),
  );
  console.log(`  folding the plain scan's fields: ${ms(await call('foldPlainFields'))}`);
  console.log(`  MiniSearch indexing the same fields: ${ms(await call('indexMiniSearch'))}`);
  reportCold(
    `first slip "${FIRST_SLIP}", no vocabulary yet`,
    await call('coldVocabulary', FIRST_SLIP),
  );

  const runs = new Map();
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const sequence of SEQUENCES) {
      const figures = sequence.map((query) => ({ query }));
      for (const way of ['search', 'plain', 'mini']) {
        await collect();
        const measured = await call('typeSequence', sequence, way);
        measured.forEach((figure, at) => Object.assign(figures[at], figure));
      }
      for (const figure of figures)
        runs.set(figure.query, [...(runs.get(figure.query) ?? []), figure]);
    }
  }
  const figures = [...runs].map(([query, rounds]) => {
    const of = (key) => median(rounds.map((figure) => figure[key]));
    return {
      query,
      shown: rounds[0].shown,
      list: of('list'),
      key: of('key'),
      palette: of('palette'),
      plain: of('plain'),
      mini: of('mini'),
      longestTask: Math.max(...rounds.map((figure) => figure.longestTask)),
    };
  });
  console.log(
    `  each keystroke, median of ${ROUNDS} rounds: from the key to the ranked list (its own task), ` +
      `to the palette's first 30; a plain scan; MiniSearch; the longest task of any round`,
  );
  for (const figure of figures) {
    console.log(
      `    ${JSON.stringify(figure.query).padEnd(15)}${String(figure.shown).padStart(7)} found` +
        `  list ${ms(figure.list).padStart(9)} (${ms(figure.key)})` +
        `  palette ${ms(figure.palette).padStart(9)}  plain ${ms(figure.plain).padStart(8)}` +
        ` (${(figure.list / figure.plain).toFixed(2)}x, ${(figure.palette / figure.plain).toFixed(2)}x)` +
        `  MiniSearch ${ms(figure.mini).padStart(9)}  longest task ${ms(figure.longestTask)}`,
    );
  }
  const ratios = (key) => figures.map((figure) => figure[key] / figure.plain).sort((a, b) => a - b);
  const sum = (key) => figures.reduce((total, figure) => total + figure[key], 0);
  for (const key of ['list', 'palette']) {
    const sorted = ratios(key);
    const within = sorted.filter((ratio) => ratio <= GOAL_RATIO).length;
    const faster = figures.filter((figure) => figure[key] < figure.mini).length;
    console.log(
      `  ${key}: ${ms(sum(key))} over ${figures.length} keystrokes (plain scan ${ms(sum('plain'))}, ` +
        `MiniSearch ${ms(sum('mini'))}); ratio to the plain scan median ` +
        `${sorted[sorted.length >> 1].toFixed(2)}, worst ${sorted.at(-1).toFixed(2)}, ${within} of ` +
        `${figures.length} within ${GOAL_RATIO}x; faster than MiniSearch on ${faster} of ${figures.length}`,
    );
  }
  const longest = Math.max(...figures.map((figure) => figure.longestTask));
  console.log(
    `  longest task while typing: ${ms(longest)} (goal <= ${GOAL_TASK_MS} ms: ${verdict(longest <= GOAL_TASK_MS)})`,
  );
}

async function inChromium(url) {
  const browser = await launchBrowser({ hostShim: false });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => 'searchBench' in window);
    const session = await browser.context.newCDPSession(page);
    await measure(
      'Chromium',
      (name, args) =>
        page.evaluate(([step, values]) => window.searchBench.start(step, values), [name, args]),
      () => page.evaluate(() => window.searchBench.result()),
      () => session.send('HeapProfiler.collectGarbage'),
    );
  } finally {
    await browser.close();
  }
}

/** The same page in WebKitGTK, the app's own engine. */
function inWebKit(url) {
  return inWebKitGTK(url, "return 'searchBench' in window", (browser) =>
    measure(
      'WebKitGTK',
      (name, args) =>
        browser.execute('window.searchBench.start(arguments[0], arguments[1]);', [name, args]),
      () => browser.execute('return window.searchBench.result();'),
    ),
  );
}

const outDir = mkdtempSync(join(tmpdir(), 'tessel-search-bench-'));
let server;
try {
  await bundlePage('bench/search/page.ts', outDir);
  server = await servePage(outDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  await inChromium(url);
  await inWebKit(url);
} finally {
  server?.close();
  rmSync(outDir, { recursive: true, force: true });
}
