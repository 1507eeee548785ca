// Renaming a tag that 20,000 of 100,000 drops carry, at the stand-in over HTTP: the time to its
// answer (goal at most 1 s), in rounds that rename the tag back and forth.
// Prints the figures; never part of the tests.
/* global console, performance, process -- Node runs this file. */
import { startService } from '../../e2e/lib/service.mjs';
import { range, verdict } from './benchPage.mjs';

const EMAIL = 'bench@example.com';
const COUNT = 100_000;
const CARRIED_EVERY = 5;
const CHUNK = 2000;
const ROUNDS = Number(process.env.TAG_BENCH_ROUNDS ?? 5);
const GOAL_MS = 1000;

const service = await startService();
try {
  const seeded = await service.request('POST', '/__test/seed', {
    body: { users: [{ email: EMAIL, name: 'Bench', signIn: true }] },
  });
  const { token } = (await seeded.json()).users[0];
  for (let start = 0; start < COUNT; start += CHUNK) {
    const drops = Array.from({ length: CHUNK }, (_, at) => {
      const n = start + at;
      return {
        title: `Saved page number ${n}`,
        url: `https://example.com/articles/${n}`,
        tags: n % CARRIED_EVERY === 0 ? ['design', 'renamed'] : ['design'],
      };
    });
    const answer = await service.request('POST', '/__test/seed', {
      body: { workspaces: [{ personalOf: EMAIL, drops }] },
    });
    if (answer.status !== 200) throw new Error(`seeding answered ${answer.status}`);
  }
  const times = [];
  let changed = 0;
  let from = 'renamed';
  for (let round = 0; round < ROUNDS; round += 1) {
    const to = `renamed-${round}`;
    const started = performance.now();
    const answer = await service.request('POST', '/api/tessel/tags/rename', {
      token,
      body: { from, to },
    });
    const body = await answer.json();
    times.push(performance.now() - started);
    if (answer.status !== 200) throw new Error(`the rename answered ${answer.status}`);
    changed = body.drops.length;
    from = to;
  }
  console.log(
    `stand-in, renaming a tag on ${changed.toLocaleString('en')} of ${COUNT.toLocaleString('en')} drops: ${range(times, ' ms')} (goal at most ${GOAL_MS} ms): ${verdict(Math.max(...times) <= GOAL_MS)}`,
  );
} finally {
  await service.remove();
}
