import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { inLibrary, seededRandom } from '../lib/changes.mjs';
import { libraryOpener, signedInHarness } from '../lib/library.mjs';
import { startService } from '../lib/service.mjs';
import { eventually } from '../lib/signedIn.mjs';

const EMAIL = 'storm@example.com';
const OPERATIONS = 520;
const SEED = Number(process.env.TESSEL_STORM_SEED ?? Math.floor(Math.random() * 2 ** 31));

// Writes only: reads stay whole, so the end can be compared with what the service holds.
const WRITES = '^/api/tessel/(drops/|projects/)';
const faultsFor = (seed) => ({
  seed,
  faults: ['POST', 'PATCH', 'DELETE'].flatMap((method) => [
    { route: WRITES, method, status: 500, error: 'internal', count: 1000000, chance: 100 },
    { route: WRITES, method, drop: true, count: 1000000, chance: 111 },
    { route: WRITES, method, delayMs: 600, count: 1000000, chance: 125 },
  ]),
});

/** The fields every change may touch, as the service and the client must agree on them. */
function shape(drop) {
  return {
    title: drop.title,
    note: drop.note,
    favorite: drop.favorite,
    archived: drop.archived,
    pinned: drop.pinnedAt !== null,
    reviewed: drop.reviewedAt !== null,
    tags: drop.tags,
    categories: drop.categories,
    projectIds: drop.projectIds,
  };
}

/**
 * One change of the storm, chosen by the generator's numbers, made in the page on the drops it
 * holds now and not waited for, so changes overlap as a quick person's do.
 */
function runOperation(changes, library, { kind, picks, flag, word }) {
  const state = library.store.getState();
  const live = state.drops.map((drop) => drop.id);
  const trash = (state.trash ?? []).map((drop) => drop.id);
  const choose = (list) => {
    const chosen = new Set();
    for (const pick of picks) if (list.length > 0) chosen.add(list[Math.floor(pick * list.length)]);
    return [...chosen];
  };
  const ids = choose(live);
  const category = state.categories[Math.floor(picks[0] * state.categories.length)]?.slug;
  const project = state.projects[Math.floor(picks[0] * state.projects.length)]?.id;
  const payload = {
    kind: 'tessel/drops',
    workspaceId: null,
    drops: ids.map((id) => ({ id, title: id, url: null })),
  };
  window.__stormPurged ??= new Set();
  const run = {
    favorite: () => changes.toggleFavorite(ids),
    pin: () => changes.togglePin(ids),
    archive: () => changes.toggleArchive(ids),
    category: () =>
      flag ? changes.addToCategory(ids, category) : changes.removeFromCategory(ids, category),
    tag: () => (flag ? changes.addTagTo(ids, word) : changes.removeTagFrom(ids, word)),
    project: () =>
      flag ? changes.addToProject(ids, project) : changes.removeFromProject(ids, project),
    title: () => ids[0] && changes.updateDrop(ids[0], { title: `${word} ${picks[0]}` }),
    note: () => ids[0] && changes.setNote(ids[0], flag ? `${word} note` : ''),
    reviewed: () => changes.bulkUpdate(ids, { reviewed: flag }),
    delete: () => changes.deleteDrops(ids),
    undo: () => changes.undo(),
    restore: () => library.loadTrash().then(() => changes.restoreDrops(choose(trash))),
    purge: () => {
      const chosen = choose(trash).slice(0, 2);
      for (const id of chosen) window.__stormPurged.add(id);
      return changes.purgeDrops(chosen);
    },
    drag: () =>
      changes.dropOnTarget(
        [
          { kind: 'category', slug: category },
          { kind: 'project', projectId: project },
          { kind: 'tag', tag: word },
          { kind: 'favorites' },
          { kind: 'archive' },
          { kind: 'trash' },
        ][Math.floor(picks[0] * 6)],
        payload,
      ),
  }[kind];
  void Promise.resolve()
    .then(run)
    .catch((error) => console.error('storm operation failed:', kind, error));
}

const KINDS = [
  ['favorite', 10],
  ['pin', 6],
  ['archive', 8],
  ['category', 8],
  ['tag', 10],
  ['project', 6],
  ['title', 6],
  ['note', 4],
  ['reviewed', 4],
  ['delete', 10],
  ['undo', 12],
  ['restore', 5],
  ['purge', 3],
  ['drag', 8],
];

function chooseKind(random) {
  const total = KINDS.reduce((sum, [, weight]) => sum + weight, 0);
  let at = random() * total;
  for (const [kind, weight] of KINDS) {
    at -= weight;
    if (at < 0) return kind;
  }
  return KINDS[0][0];
}

describe('a storm of changes while the service fails', () => {
  let service;
  let harness;
  let account;
  let opener;
  let seededIds;

  before(async () => {
    service = await startService();
    const drops = Array.from({ length: 90 }, (_, n) => ({
      title: `Storm drop ${n}`,
      url: `https://example.com/storm/${n}`,
      tags: n % 3 === 0 ? ['red'] : [],
      categories: n % 4 === 0 ? ['reading'] : [],
      favorite: n % 5 === 0,
      ...(n % 9 === 0 ? { deletedAt: '2025-01-01T00:00:00.000Z' } : {}),
    }));
    const seeded = await service.request('POST', '/__test/seed', {
      body: {
        workspaces: [
          {
            personalOf: EMAIL,
            categories: [
              { slug: 'reading', name: 'Reading', description: '', autoArchive: false },
              { slug: 'later', name: 'Later', description: '', autoArchive: false },
            ],
            projects: [
              { name: 'Trip', icon: 'ph:airplane', color: 'teal' },
              { name: 'Home', icon: 'ph:house', color: 'blue' },
            ],
            drops,
          },
        ],
        users: [{ email: EMAIL, name: 'Storm', signIn: true }],
      },
    });
    assert.equal(seeded.status, 200);
    seededIds = (await seeded.json()).workspaces[0].dropIds;
    ({ account, harness } = await signedInHarness(service, EMAIL));
    opener = libraryOpener(harness, 'storm');
  });
  after(async () => {
    await opener?.close();
    await harness?.stop();
    await service?.remove();
  });

  const serviceList = async (path) => {
    const answer = await service.request('GET', path, { token: account.token });
    return (await answer.json()).drops;
  };

  /** The client's drops after a refresh, against the service's, drop for drop. */
  async function expectSameAsService(page, when) {
    await inLibrary(page, (changes) => changes.settle());
    // A refresh already under way may have asked before the last writes landed: a second one.
    await inLibrary(page, (_, library) => library.refresh().then(() => library.refresh()));
    const client = await inLibrary(page, (_, library) => library.store.getState().drops);
    const live = await serviceList('/api/tessel/drops');
    const byId = (list) => new Map(list.map((drop) => [drop.id, shape(drop)]));
    const mine = byId(client);
    const theirs = byId(live);
    const missing = [...theirs.keys()].filter((id) => !mine.has(id));
    const extra = [...mine.keys()].filter((id) => !theirs.has(id));
    assert.deepEqual({ missing, extra }, { missing: [], extra: [] }, `${when}: the same drops`);
    for (const [id, drop] of theirs) assert.deepEqual(mine.get(id), drop, `${when}: drop ${id}`);
    return live;
  }

  test(`${OPERATIONS} random changes, 30% of writes failing, end where the service is (seed ${SEED})`, async () => {
    console.log(`fault storm seed ${SEED}: replay with TESSEL_STORM_SEED=${SEED}`);
    const random = seededRandom(SEED);
    const page = await opener.open();
    await inLibrary(page, (changes, library) => {
      window.__stormFailures = 0;
      changes.notices.subscribe((event) => {
        if (event.kind === 'show' && event.notice.type === 'writeFailed') window.__stormFailures += 1;
      });
      return library.loadTrash();
    });
    const planned = await service.request('POST', '/__test/faults', { body: faultsFor(SEED) });
    assert.equal(planned.status, 204);

    for (let n = 0; n < OPERATIONS; n += 1) {
      const operation = {
        kind: chooseKind(random),
        picks: Array.from({ length: 1 + Math.floor(random() * 4) }, random),
        flag: random() < 0.6,
        word: ['red', 'blue', 'green'][Math.floor(random() * 3)],
      };
      await inLibrary(page, runOperation, operation);
      if (random() < 0.3) await page.waitForTimeout(Math.floor(random() * 40));
    }

    // Everything still on its way lands (or fails and is put back); held deletes go out.
    await inLibrary(page, (changes) => changes.settle());
    await page.waitForTimeout(1500);
    await service.request('POST', '/__test/faults', { body: { faults: [] } });
    const failures = await page.evaluate(() => window.__stormFailures);
    console.log(`fault storm: ${failures} changes failed and were put back`);
    assert.ok(failures > 20, 'the storm made writes fail');
    const live = await expectSameAsService(page, 'after the storm');

    // Nothing is lost: every seeded drop is live, in the Trash, or was asked to go for good.
    const trash = await serviceList('/api/tessel/drops?deleted=1');
    const purged = new Set(await page.evaluate(() => [...(window.__stormPurged ?? [])]));
    const kept = new Set([...live, ...trash].map((drop) => drop.id));
    const lost = seededIds.filter((id) => !kept.has(id) && !purged.has(id));
    assert.deepEqual(lost, [], 'no drop was lost');
    assert.ok([...kept].every((id) => seededIds.includes(id)), 'no drop appeared from nowhere');

    // And the same once the page starts again, from its cache and a refresh.
    await page.reload();
    await page.locator('.library').first().waitFor({ timeout: 20000 });
    await eventually(() => inLibrary(page, (_, library) => library.store.getState().load === 'ready'));
    await expectSameAsService(page, 'after a reload');
  });
});
