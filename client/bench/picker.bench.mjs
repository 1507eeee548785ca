// The icon picker in WebKitGTK (the app's engine) and in Chromium: the time to its first 120
// icons drawn (the first opening fetches the icon set's chunk; later ones have it), goal at most
// 100 ms, and the search of the whole set per key typed, goal at most 5 ms.
// Prints the figures; never part of the tests.
/* global console, process -- Node runs this file. */
import { rmSync } from 'node:fs';
import { answer, buildPages, inEachEngine, range, serveFiles, verdict } from './benchPage.mjs';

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
  await inEachEngine(url, 'return window.__picker !== undefined', measure);
} finally {
  server.close();
  rmSync(out, { recursive: true, force: true });
}
