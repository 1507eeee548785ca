import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { expectAccessible } from '../lib/axe.mjs';
import { screenshot } from '../lib/browser.mjs';
import { libraryOpener, signedInHarness } from '../lib/library.mjs';
import { startService } from '../lib/service.mjs';
import { eventually } from '../lib/signedIn.mjs';

const ANN = 'ann@example.com';

// Words that only the drops below hold, so each search finds exactly what a test expects.
const DROPS = [
  { title: 'Kyoto tea houses', url: 'https://www.kyoto.example/tea', tags: ['travel', 'tea'] },
  {
    title: 'Green tea brewing',
    url: 'https://www.youtube.com/watch?v=tea1',
    platform: 'youtube',
    tags: ['tea'],
  },
  {
    title: 'Office supplies',
    url: 'https://shop.example/list',
    note: 'Order more paper, pens and a tin of matcha powder for the shared kitchen.',
    tags: ['work'],
  },
  { title: 'Ramen in Sapporo', url: 'https://food.example/ramen', tags: ['food'], archived: true },
  { title: 'Bicycle repair', url: 'https://bikes.example/fix', tags: ['diy'] },
  { title: 'Night train timetable', url: 'https://rail.example/night', tags: ['travel'] },
  // The whole word occurs here, so the local search tries no stems for it…
  { title: 'Coffee map', url: 'https://cafe.example/seoul', note: '서울에서 커피 마시기 좋은 곳' },
  // …and only the service's second pass finds this one, by the word without its particle.
  { title: 'Bus routes', url: 'https://bus.example/seoul', note: '서울 시내 버스 노선 정리' },
];

/** The searching parts of the library on a small workspace of Ann's, in Debian's Chromium. */
describe('search', () => {
  let service;
  let harness;
  let drops;
  let library;

  before(async () => {
    service = await startService();
    const seeded = await service.request('POST', '/__test/seed', {
      body: {
        users: [{ email: ANN, name: 'Ann' }],
        workspaces: [{ personalOf: ANN, active: true, drops: DROPS }],
      },
    });
    assert.equal(seeded.status, 200);
    ({ drops, harness } = await signedInHarness(service, ANN));
    library = libraryOpener(harness, 'search');
  });
  after(async () => {
    await library?.close();
    await harness?.stop();
    await service?.remove();
  });

  const idOf = (title) => drops.find((drop) => drop.title === title).id;
  const openLibrary = (options) => library.open(options);

  const listedIds = (page) =>
    page
      .locator('[role="listitem"][data-drop-id]')
      .evaluateAll((rows) => rows.map((row) => row.dataset.dropId));
  const palette = (page) => page.getByRole('dialog', { name: 'Search' });
  const paletteInput = (page) => palette(page).getByRole('combobox', { name: 'Search drops' });
  const options = (page) => palette(page).getByRole('option');

  async function openPalette(page) {
    await page.locator('.view-header__label').click();
    await page.keyboard.press('Control+k');
    await paletteInput(page).waitFor();
    return palette(page);
  }

  test('typing in the header narrows the list, and Clear search brings it back', async () => {
    const page = await openLibrary();
    const live = drops.filter((drop) => !drop.archived).length;
    const box = page.getByRole('searchbox', { name: 'Search drops' });
    await box.pressSequentially('tea', { delay: 30 });
    await eventually(async () => (await listedIds(page)).length === 2);
    assert.deepEqual(new Set(await listedIds(page)), new Set([idOf('Kyoto tea houses'), idOf('Green tea brewing')]));
    assert.equal(await page.locator('.view-header__count').innerText(), `2 of ${live}`);
    await screenshot(page, 'search-header-narrowed');

    // A search in All drops looks in the Archive too.
    await box.fill('ramen');
    await eventually(async () => (await listedIds(page)).join() === idOf('Ramen in Sapporo'));

    await page.getByRole('button', { name: 'Clear search' }).click();
    await eventually(async () => (await listedIds(page)).length === live);
    assert.equal(await box.inputValue(), '');
  });

  test('the palette: local hits with their passage, tokens as chips, a chosen hit revealed', async () => {
    const page = await openLibrary();
    const dialog = await openPalette(page);
    // Nothing typed: the drops saved last.
    await dialog.getByRole('group', { name: 'Recently saved' }).waitFor();

    await paletteInput(page).pressSequentially('matcha', { delay: 30 });
    const hit = options(page).filter({ hasText: 'Office supplies' });
    await hit.waitFor();
    assert.match(await hit.innerText(), /tin of matcha powder/);
    assert.equal(await hit.locator('mark').first().innerText(), 'matcha');
    assert.equal(await hit.getAttribute('aria-selected'), 'true');
    await screenshot(page, 'search-palette-local');

    // A tag typed as a token becomes a chip and leaves the input.
    await paletteInput(page).fill('');
    await paletteInput(page).pressSequentially('#Tea ', { delay: 30 });
    assert.equal(await paletteInput(page).inputValue(), '');
    await eventually(async () =>
      /tea/.test(await dialog.locator('.filter-chip[data-active]').first().innerText()),
    );
    await eventually(async () => (await options(page).filter({ hasText: 'tea' }).count()) >= 2);
    await paletteInput(page).pressSequentially('type:video ', { delay: 30 });
    await eventually(async () => (await dialog.locator('.filter-chip[data-active]').count()) === 2);
    await eventually(async () => {
      const titles = await dialog.locator('.palette-drop__title').allInnerTexts();
      return titles.length === 1 && titles[0] === 'Green tea brewing';
    });

    // Choosing it closes the palette and reveals the drop in the list.
    await page.keyboard.press('Enter');
    await palette(page).waitFor({ state: 'detached' });
    const active = page.locator('[role="listitem"][aria-current="true"]');
    await eventually(async () => (await active.getAttribute('data-drop-id')) === idOf('Green tea brewing'));
    const recent = await page.evaluate(() =>
      Object.entries(localStorage).find(([key]) => key.startsWith('tessel.search.recent:')),
    );
    assert.ok(recent, 'recent activity is kept per user');
    assert.ok(JSON.parse(recent[1]).drops.some((entry) => entry.value === idOf('Green tea brewing')));
  });

  test('recent searches come back, and Show all puts the search in the list', async () => {
    const page = await openLibrary();
    await openPalette(page);
    await paletteInput(page).pressSequentially('bicycle', { delay: 30 });
    await options(page).filter({ hasText: 'Show all results in the list' }).click();
    await palette(page).waitFor({ state: 'detached' });
    await eventually(async () => (await listedIds(page)).join() === idOf('Bicycle repair'));
    assert.equal(await page.getByRole('searchbox', { name: 'Search drops' }).inputValue(), 'bicycle');
    // The focus is back where it was.
    await page.getByRole('button', { name: 'Clear search' }).click();

    const dialog = await openPalette(page);
    const recent = dialog.getByRole('group', { name: 'Recent searches' });
    await recent.getByRole('option', { name: 'bicycle', exact: true }).click();
    assert.equal(await paletteInput(page).inputValue(), 'bicycle');
    await paletteInput(page).fill('');
    await recent.getByRole('option', { name: 'Remove “bicycle” from recent searches' }).click();
    await recent.waitFor({ state: 'detached' });
    await page.keyboard.press('Escape');
    await palette(page).waitFor({ state: 'detached' });
  });

  /** Plays the service's search as `script` says, per mode, until the next script. */
  async function scriptSearch(script) {
    const answer = await service.request('POST', '/__test/search', { body: script });
    assert.equal(answer.status, 204);
  }

  test('inside search: the keyword answer, then the hybrid one with what only it finds, passage and all', async () => {
    await scriptSearch({ hybrid: { delayMs: 1000 } });
    const page = await openLibrary();
    await openPalette(page);
    const keyword = page.waitForResponse((response) => /mode=keyword/.test(response.url()));
    await paletteInput(page).pressSequentially('서울에서', { delay: 30 });
    const local = options(page).filter({ hasText: 'Coffee map' });
    await local.waitFor();
    assert.match(await local.innerText(), /서울에서 커피/);
    // The keyword answer has only what the list found; the hybrid answer replaces it.
    await (await keyword).finished();
    assert.equal(await options(page).filter({ hasText: 'Bus routes' }).count(), 0);
    const inside = options(page).filter({ hasText: 'Bus routes' });
    await inside.waitFor();
    assert.match(await inside.locator('.palette-drop__passage').innerText(), /서울 시내 버스/);
    assert.equal(await inside.locator('.palette-drop__passage mark').first().innerText(), '서울');
    await screenshot(page, 'search-palette-inside');

    await inside.click();
    await palette(page).waitFor({ state: 'detached' });
    const active = page.locator('[role="listitem"][aria-current="true"]');
    await eventually(async () => (await active.getAttribute('data-drop-id')) === idOf('Bus routes'));

    // The list shows the same finds after its own, with the passage.
    await page.getByRole('searchbox', { name: 'Search drops' }).fill('서울에서');
    await eventually(async () => (await listedIds(page)).join() === [idOf('Coffee map'), idOf('Bus routes')].join());
    const row = page.locator(`[role="listitem"][data-drop-id="${idOf('Bus routes')}"]`);
    assert.match(await row.locator('.row__passage').innerText(), /서울 시내 버스/);
    await scriptSearch({});
  });

  test('inside search: a 404 turns it off until the page loads again', async () => {
    await scriptSearch({ keyword: { status: 404 }, hybrid: { status: 404 } });
    const page = await openLibrary();
    const asked = [];
    page.on('request', (request) => /\/search\?/.test(request.url()) && asked.push(request.url()));
    await openPalette(page);
    // Nothing found here, and nothing awaited once the service has said 404.
    await paletteInput(page).pressSequentially('qqzz', { delay: 30 });
    const status = palette(page).getByRole('status');
    await eventually(async () => (await status.innerText()) === 'No drops match. Try fewer words, or ask AI.');
    assert.equal(asked.length, 1);

    await paletteInput(page).fill('서울에서');
    await options(page).filter({ hasText: 'Coffee map' }).waitFor();
    await page.waitForTimeout(1500);
    assert.equal(await options(page).filter({ hasText: 'Bus routes' }).count(), 0);
    await paletteInput(page).fill('버스 노선');
    await options(page).filter({ hasText: 'Bus routes' }).waitFor();
    await page.keyboard.press('Escape');
    await page.getByRole('searchbox', { name: 'Search drops' }).fill('커피');
    await page.waitForTimeout(1500);
    assert.deepEqual(asked.map((url) => new URL(url).searchParams.get('q')), ['qqzz']);
    await scriptSearch({});
  });

  for (const [locale, colorScheme] of [
    ['en-US', 'light'],
    ['en-US', 'dark'],
    ['ko-KR', 'light'],
    ['ko-KR', 'dark'],
  ]) {
    test(`the search box and the open palette pass the accessibility check in ${locale}, ${colorScheme}`, async () => {
      const page = await openLibrary({ locale, colorScheme });
      // The search box and the palette; the rest of the library has checks of its own.
      const label = `(${locale}, ${colorScheme})`;
      await expectAccessible(page, `the search box ${label}`, { include: '.header-search' });
      await page.locator('.header-search input').fill('tea');
      await expectAccessible(page, `the search box with a query ${label}`, { include: '.header-search' });
      await page.locator('.view-header__label').click();
      await page.keyboard.press('Control+k');
      const dialog = page.getByRole('dialog');
      await dialog.locator('[role="combobox"]').waitFor();
      await dialog.locator('.palette-drop__title').first().waitFor();
      await expectAccessible(page, `the palette with results ${label}`, { include: '[role="dialog"]' });
      await dialog.locator('[role="combobox"]').fill('');
      await dialog.getByRole('option').first().waitFor();
      await expectAccessible(page, `the palette at rest ${label}`, { include: '[role="dialog"]' });
      await screenshot(page, `search-palette-${locale}-${colorScheme}`);
    });
  }
});
