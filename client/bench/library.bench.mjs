// The library under 100,000 drops, in WebKitGTK (the app's engine) and in Chromium: derivation of
// the visible list against a plain filter-and-sort of the same drops, and the longest task that
// blocks the page while the list is shown, scrolled, narrowed, sorted, searched and changed.
// Prints the figures; never part of the tests.
/* global console, process -- Node runs this file. */
import { rmSync } from 'node:fs';
import { answer, buildPages, inEachEngine, range, serveFiles, verdict } from './benchPage.mjs';

const COUNT = Number(process.env.LIBRARY_BENCH_DROPS ?? 100_000);
const GOAL_RATIO = 2;
const GOAL_BLOCK_MS = 50;
const GOAL_PASS_MS = 100;
const ROUNDS = Number(process.env.LIBRARY_BENCH_ROUNDS ?? 5);
// While working on a few actions: the actions whose names hold one of these words, and no
// derivations.
const ONLY = process.env.LIBRARY_BENCH_ONLY?.split(',').filter(Boolean) ?? [];

/**
 * The figures of one engine; `run(script, args)` runs a function body in the page and answers
 * its value.
 */
async function measure(engine, run) {
  console.log(`${engine}, library with ${COUNT.toLocaleString('en')} drops`);
  if (ONLY.length === 0) {
    await run('window.__bench.derive();');
    const derivations = await answer(() => run('return window.__bench.derived();'), 100);
    for (const { name, library, baseline, ratio } of derivations) {
      console.log(
        `  ${name}: ${library.toFixed(1)} ms, plain ${baseline.toFixed(1)} ms, ratio ${ratio.toFixed(2)} (goal at most ${GOAL_RATIO}): ${verdict(ratio <= GOAL_RATIO)}`,
      );
    }
  }
  // This machine's own hiccups can stretch any one task: each action runs in rounds, and the
  // range of the rounds' longest tasks is shown.
  const actions = (await run('return window.__bench.actions;')).filter(
    (action) => ONLY.length === 0 || ONLY.some((word) => action.includes(word)),
  );
  let worst = 0;
  for (const action of actions) {
    const rounds = [];
    const passes = [];
    const sent = new Set();
    for (let round = 0; round < ROUNDS; round += 1) {
      await run('window.__bench.start(arguments[0]);', [action]);
      rounds.push(await answer(() => run('return window.__bench.result();'), 100));
      sent.add(await run('return window.__bench.sent();'));
      const pass = await run('return window.__bench.localPass();');
      if (pass !== null) passes.push(pass);
    }
    if (passes.length > 0) {
      const most = Math.max(...passes);
      console.log(
        `  local pass, ${action}: ${range(passes, '', 1)} ms (goal at most ${GOAL_PASS_MS}): ${verdict(most <= GOAL_PASS_MS)}`,
      );
    }
    const median = [...rounds].sort((a, b) => a - b)[rounds.length >> 1];
    worst = Math.max(worst, median);
    const requests =
      [...sent].some((count) => count > 0) || action.includes('undo')
        ? `, requests sent ${[...sent].join(' or ')}`
        : '';
    console.log(`  longest task, ${action}: ${range(rounds)} ms${requests}`);
  }
  console.log(
    `  every action, the median round's longest task at most ${GOAL_BLOCK_MS} ms: ${verdict(worst <= GOAL_BLOCK_MS)}`,
  );
}

const out = buildPages('bench/library/vite.config.ts');
const server = await serveFiles(out);
try {
  const url = `http://127.0.0.1:${server.address().port}/?n=${COUNT}`;
  await inEachEngine(url, "return document.querySelector('.compact-list .row') !== null", measure);
} finally {
  server.close();
  rmSync(out, { recursive: true, force: true });
}
