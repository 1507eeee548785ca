// The icon picker in WebKitGTK (the app's engine) and in Chromium: the time to its first 120
// icons drawn (the first opening fetches the icon set's chunk; later ones have it), goal at most
// 100 ms, and the search of the whole set per key typed, goal at most 5 ms.
// Prints the figures; never part of the tests.
/* global console, process, window -- Node runs this file; the functions passed to the page run there. */
import { rmSync } from 'node:fs';
import { launchBrowser } from '../../e2e/lib/browser.mjs';
import { answer, buildPages, inWebKitGTK, range, serveFiles, verdict } from './benchPage.mjs';

const ROUNDS = Number(process.env.PICKER_BENCH_ROUNDS ?? 7);
const GOAL_FIRST_MS = 100;
const GOAL_KEY_MS = 5;

async function measure(engine, run) {
  const asked = async (script, args) => {
    await run(script, args);
    return answer(() => run('return window.__picker.result();'));
  };
  const first = await asked('window.__picker.open();');
  const again = [];
  for (let round = 0; round < ROUNDS; round += 1)
    again.push(await asked('window.__picker.open();'));
  const keys = await asked('window.__picker.search(arguments[0]);', [ROUNDS]);
  const slowest = Math.max(...keys);
  console.log(`${engine}, icon picker`);
  console.log(
    `  first 120 icons, first opening (fetching the set): ${first.toFixed(0)} ms; later openings: ${range(again, ' ms')} (goal at most ${GOAL_FIRST_MS} ms): ${verdict(Math.max(first, ...again) <= GOAL_FIRST_MS)}`,
  );
  console.log(
    `  search of the whole set per key (${keys.length} keys): ${range(keys, ' ms', 2)}, slowest ${slowest.toFixed(2)} ms (goal at most ${GOAL_KEY_MS} ms): ${verdict(slowest <= GOAL_KEY_MS)}`,
  );
}

const out = buildPages('bench/library/vite.config.ts');
const server = await serveFiles(out);
try {
  const url = `http://127.0.0.1:${server.address().port}/picker.html`;
  const ready = 'return window.__picker !== undefined';
  await inWebKitGTK(url, ready, (browser) =>
    measure('WebKitGTK', (script, args) => browser.execute(script, args)),
  );
  const browser = await launchBrowser({ hostShim: false });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__picker !== undefined);
    await measure('Chromium', (script, args = []) =>
      page.evaluate(([body, values]) => new Function(body).apply(window, values), [script, args]),
    );
  } finally {
    await browser.close();
  }
} finally {
  server.close();
  rmSync(out, { recursive: true, force: true });
}
