import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { screenshot } from '../lib/browser.mjs';
import { libraryOpener, signedInHarness } from '../lib/library.mjs';
import { startService } from '../lib/service.mjs';
import { checkEachTheme, LANGUAGES, showLanguage } from '../lib/looks.mjs';
import { eventually } from '../lib/signedIn.mjs';

const DEMO = 'demo@tessel.local';

/** The demo's signed-in library in Debian's Chromium, with the service's own view of its drops. */
describe('the library on the demo data', () => {
  let service;
  let harness;
  let account;
  let drops;
  let opener;

  before(async () => {
    service = await startService();
    const seeded = await service.request('POST', '/__test/seed', { body: { demo: true } });
    assert.equal(seeded.status, 200);
    ({ account, drops, harness } = await signedInHarness(service, DEMO));
    opener = libraryOpener(harness, 'library');
  });
  after(async () => {
    await opener?.close();
    await harness?.stop();
    await service?.remove();
  });

  const openLibrary = (options) => opener.open(options);

  const heading = (page) => page.locator('.view-header__label');
  const count = (page) => page.locator('.view-header__count');
  const sidebarRow = (page, name) =>
    page.getByRole('navigation', { name: 'Library' }).locator(`.sidebar-row[title="${name}"]`);
  const rowCount = (row) => row.locator('.sidebar-row__count').innerText();
  const viewParam = (page) => new URL(page.url()).searchParams.get('view');

  test('views, sections and counts match the service’s drops', async () => {
    const page = await openLibrary();
    const live = drops.filter((d) => !d.archived);
    assert.equal(await heading(page).innerText(), 'All drops');
    assert.equal(await count(page).innerText(), live.length.toLocaleString('en'));
    assert.equal(await rowCount(sidebarRow(page, 'All drops')), String(live.length));
    const favorites = drops.filter((d) => d.favorite).length;
    assert.equal(await rowCount(sidebarRow(page, 'Favorites')), String(favorites));
    assert.equal(await rowCount(sidebarRow(page, 'Archive')), String(drops.length - live.length));

    for (const name of ['Projects', 'Files', 'Categories', 'Platforms', 'Tags']) {
      await page.getByRole('region', { name }).waitFor();
    }
    // The busiest platform heads its section, with its count.
    const byPlatform = new Map();
    for (const drop of drops)
      byPlatform.set(drop.platform, (byPlatform.get(drop.platform) ?? 0) + 1);
    const [top, topCount] = [...byPlatform].sort((a, b) => b[1] - a[1])[0];
    const platforms = page.getByRole('region', { name: 'Platforms' });
    const first = platforms.locator('.sidebar-row').first();
    assert.equal(await rowCount(first), String(topCount));

    await sidebarRow(page, 'Favorites').click();
    await eventually(async () => (await heading(page).innerText()) === 'Favorites');
    assert.equal(await count(page).innerText(), String(favorites));
    assert.equal(viewParam(page), 'favorites');

    await first.click();
    await eventually(() => viewParam(page) === `platform:${top}`);
    assert.equal(await count(page).innerText(), String(topCount));
    await screenshot(page, 'library-platform-view');
  });

  test('quick filters: a tag chip, New and a filter chip narrow the list, and Clear filters brings it back', async () => {
    const page = await openLibrary();
    const live = drops.filter((d) => !d.archived);
    const chip = page.locator('.quick-chips button.quick-chip:not(.quick-chip--new)').first();
    const tag = (await chip.innerText()).replace(/^#/, '').trim();
    await chip.click();
    const tagged = live.filter((d) => d.tags.includes(tag)).length;
    await eventually(async () => (await count(page).innerText()) === `${tagged} of ${live.length}`);
    assert.equal(await chip.getAttribute('aria-pressed'), 'true');
    await chip.click();
    await eventually(async () => (await count(page).innerText()) === String(live.length));

    const unread = live.filter((d) => d.reviewedAt === null).length;
    const newChip = page.locator('.quick-chip--new');
    assert.equal(await newChip.innerText(), `New ${unread}`);
    await newChip.click();
    await eventually(async () => (await count(page).innerText()) === `${unread} of ${live.length}`);
    await page.locator('.view-header__count').waitFor();
    assert.equal((await page.locator('.row__title--unread').count()) > 0, true);
    await newChip.click();
    await eventually(async () => (await count(page).innerText()) === String(live.length));

    // A filter chip's pop-over narrows by the value picked, and Clear filters lets go of it.
    await page.locator('.filter-chip__button', { hasText: 'Type' }).first().click();
    const option = page.locator('.filter-popover .filter-option').first();
    const typed = Number((await option.locator('.filter-option__count').innerText()).replace(/,/g, ''));
    await option.locator('input').check();
    await eventually(async () => (await count(page).innerText()) === `${typed} of ${live.length}`);
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Clear filters' }).click();
    await eventually(async () => (await count(page).innerText()) === String(live.length));
  });

  test('gallery and list layouts, remembered per view', async () => {
    const page = await openLibrary();
    await page.getByRole('radio', { name: 'Gallery' }).click();
    await page.locator('.gallery .card').first().waitFor();
    await screenshot(page, 'library-gallery-light');
    await page.reload();
    await page.locator('.gallery .card').first().waitFor({ timeout: 20000 });
    // Another view keeps its own layout.
    await sidebarRow(page, 'Favorites').click();
    await page.locator('.compact-list .row').first().waitFor();
    await page.goBack();
    await page.locator('.gallery .card').first().waitFor();
    await page.getByRole('radio', { name: 'List' }).click();
    await page.locator('.compact-list .row').first().waitFor();
    const stored = await page.evaluate(() =>
      JSON.parse(localStorage.getItem('tessel.library.views')),
    );
    assert.equal(stored.all.layout, 'table');

    // The active drop stays in view when the layout changes.
    await page.locator('.view-header__label').click();
    for (let step = 0; step < 40; step += 1) await page.keyboard.press('j');
    const activeId = await page
      .locator('[role="listitem"][aria-current="true"]')
      .getAttribute('data-drop-id');
    await page.getByRole('radio', { name: 'Gallery' }).click();
    const card = page.locator(`.gallery .card[data-drop-id="${activeId}"]`);
    await card.waitFor();
    await eventually(() =>
      card.evaluate((element) => {
        const box = element.getBoundingClientRect();
        const view = element.closest('.list-area__scroll').getBoundingClientRect();
        return box.top >= view.top - 1 && box.bottom <= view.bottom + 1;
      }),
    );
  });

  test('keyboard: J and K move, X selects, Escape lets go, G then A, F or R goes', async () => {
    const page = await openLibrary();
    const active = () =>
      page.locator('[role="listitem"][aria-current="true"]').getAttribute('data-drop-id');
    const ids = await page
      .locator('[role="listitem"][data-drop-id]')
      .evaluateAll((rows) => rows.map((row) => row.dataset.dropId));
    await page.locator('.view-header__label').click();
    await page.keyboard.press('j');
    assert.equal(await active(), ids[0]);
    await page.keyboard.press('j');
    await page.keyboard.press('j');
    await page.keyboard.press('k');
    assert.equal(await active(), ids[1]);
    await page.keyboard.press('Shift+J');
    assert.equal(await page.locator('[role="listitem"][data-selected]').count(), 2);

    await page.keyboard.press('Escape');
    assert.equal(await page.locator('[role="listitem"][data-selected]').count(), 0);
    await page.keyboard.press('x');
    assert.ok((await page.locator('.row .check').count()) > 0);
    await page.keyboard.press('Space');
    assert.equal(await page.locator('[role="listitem"][data-selected]').count(), 1);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.row .check').count(), 0);

    await page.keyboard.press('g');
    await page.keyboard.press('f');
    await eventually(async () => (await heading(page).innerText()) === 'Favorites');
    await page.keyboard.press('g');
    await page.keyboard.press('r');
    await eventually(async () => (await heading(page).innerText()) === 'Archive');
    await page.keyboard.press('g');
    await page.waitForTimeout(1300);
    await page.keyboard.press('a');
    await page.waitForTimeout(200);
    assert.equal(await heading(page).innerText(), 'Archive');
    await page.keyboard.press('g');
    await page.keyboard.press('a');
    await eventually(async () => (await heading(page).innerText()) === 'All drops');
    // The heading changes as the view is chosen; the rows follow once the list is derived, and a
    // select-all pressed before that would select the view being left.
    const rows = page.locator('[role="listitem"][data-drop-id]');
    let settled = -1;
    await eventually(async () => {
      const now = await rows.count();
      const same = now > 0 && now === settled;
      settled = now;
      return same;
    });
    await page.keyboard.press('Control+a');
    await eventually(
      async () =>
        (await page.locator('[role="listitem"][data-selected]').count()) >= (await rows.count()),
      { what: 'every visible row selected' },
    );
  });

  test('the address bar: view parameter, old and class names, back and forward', async () => {
    const page = await openLibrary({ path: '/?view=inbox' });
    assert.equal(await heading(page).innerText(), 'All drops');
    await page.goto(harness.origin + '/?view=file:presentation');
    await eventually(async () => (await heading(page).innerText()) === 'Slides');
    await page.goto(harness.origin + '/?view=nonsense');
    await eventually(async () => (await heading(page).innerText()) === 'All drops');
    // The Trash named by the address is fetched even though it is entered before anything loads.
    const trashed = await service.request('GET', '/api/tessel/drops?deleted=1', {
      token: account.token,
    });
    const trash = (await trashed.json()).drops;
    await page.goto(harness.origin + '/?view=trash');
    await eventually(async () => (await count(page).innerText()) === String(trash.length));
    assert.equal(
      await page.locator('[role="listitem"][data-drop-id]').first().getAttribute('data-drop-id'),
      trash[0].id,
    );

    await sidebarRow(page, 'Favorites').click();
    await eventually(() => viewParam(page) === 'favorites');
    await sidebarRow(page, 'Archive').click();
    await eventually(() => viewParam(page) === 'archive');
    await page.goBack();
    await eventually(async () => (await heading(page).innerText()) === 'Favorites');
    await page.goForward();
    await eventually(async () => (await heading(page).innerText()) === 'Archive');
  });

  const TEXTS = {
    en: { all: 'All drops', list: 'List', gallery: 'Gallery', customize: 'Customize sidebar' },
    ko: { all: '모든 드롭', list: '목록', gallery: '갤러리', customize: '사이드바 사용자 지정' },
  };

  for (const language of LANGUAGES) {
    test(`in ${language}, light and dark, every screen and every menu passes the accessibility check`, async () => {
      const page = await openLibrary();
      const texts = TEXTS[language];
      await showLanguage(page, language);
      await page.locator('[role="listitem"][data-drop-id]').first().waitFor({ timeout: 20000 });
      assert.equal(await heading(page).innerText(), texts.all);
      await checkEachTheme(page, `library-list-${language}`);

      // Open menus and pop-overs are checked where they stand, over the page.
      const menuOf = async (trigger, name) => {
        await trigger.click();
        await page.locator('[data-radix-popper-content-wrapper]').last().waitFor();
        await checkEachTheme(page, `${name}-${language}`);
        await page.keyboard.press('Escape');
        await page.locator('[data-radix-popper-content-wrapper]').waitFor({ state: 'detached' });
      };
      await menuOf(page.locator('.view-header button[aria-haspopup="menu"]'), 'library-sort-menu');
      await menuOf(page.locator('.filter-chip__button').first(), 'library-filter-popover');
      await menuOf(page.locator('.quick-chip--menu'), 'library-all-tags');
      // A section's "+" makes an item in place; its options button opens the section's menu.
      const sectionMenu = page.locator('.sidebar-section__action[aria-haspopup="menu"]').first();
      await menuOf(sectionMenu, 'library-section-menu');
      const filterMenu = page.locator('.filter-bar button[aria-haspopup="menu"]');
      await menuOf(filterMenu, 'library-filter-menu');
      // A rule of its own opens its pop-over, with the choice of "is" and "is not".
      await filterMenu.click();
      await page.getByRole('menuitem').first().click();
      await page.locator('.filter-popover .segmented').waitFor();
      await checkEachTheme(page, `library-filter-rule-${language}`);
      await page.keyboard.press('Escape');
      await page.locator('.filter-chip__remove').click();

      // Narrowed by a tag, with drops selected: the chips and rows in their accent colours.
      await page.locator('.quick-chips button.quick-chip:not(.quick-chip--new)').first().click();
      await page.locator('.list-area__scroll').focus();
      for (const key of ['x', 'j', 'Shift+J']) await page.keyboard.press(key);
      assert.equal(await page.locator('[role="listitem"][data-selected]').count(), 2);
      await checkEachTheme(page, `library-narrowed-${language}`);
      await page.getByRole('radio', { name: texts.gallery }).click();
      await page.locator('.gallery .card[data-selected]').first().waitFor();
      await checkEachTheme(page, `library-gallery-${language}`);
      await page.getByRole('radio', { name: texts.list }).click();
      await page.locator('.list-area__scroll').focus();
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
      await page.getByRole('button', { name: /#/, pressed: true }).click();

      await sectionMenu.click();
      await page.getByRole('menuitem', { name: texts.customize }).click();
      await page.getByRole('dialog').waitFor();
      await checkEachTheme(page, `library-customize-sidebar-${language}`);
      await page.keyboard.press('Escape');

      await page.goto(harness.origin + '/?view=trash');
      await page.locator('[role="listitem"][data-drop-id]').first().waitFor({ timeout: 20000 });
      await checkEachTheme(page, `library-trash-${language}`);

      await page.goto(harness.origin + '/?view=tags');
      await page.locator('.tags-page__row').first().waitFor({ timeout: 20000 });
      await checkEachTheme(page, `library-tags-page-${language}`);
      await menuOf(page.locator('.tags-page__menu').first(), 'library-tag-menu');
    });
  }
});
