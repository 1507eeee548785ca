import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { screenshot } from '../lib/browser.mjs';
import { expectFocusShown, focusIsOn } from '../lib/keyboard.mjs';
import { libraryOpener, signedInHarness } from '../lib/library.mjs';
import { checkEachTheme, LANGUAGES, showLanguage } from '../lib/looks.mjs';
import { startService } from '../lib/service.mjs';
import { eventually } from '../lib/signedIn.mjs';

const DEMO = 'demo@tessel.local';

/**
 * Changing drops through the list's menus, pickers, selection bar, keys and dragging, in
 * Debian's Chromium against the stand-in, each change checked in the service's own answer.
 */
describe('changing drops from the list', () => {
  let service;
  let harness;
  let account;
  let opener;

  before(async () => {
    service = await startService();
    const seeded = await service.request('POST', '/__test/seed', { body: { demo: true } });
    assert.equal(seeded.status, 200);
    ({ account, harness } = await signedInHarness(service, DEMO));
    opener = libraryOpener(harness, 'changes');
  });
  after(async () => {
    await opener?.close();
    await harness?.stop();
    await service?.remove();
  });

  const get = async (path) =>
    (await service.request('GET', `/api/tessel${path}`, { token: account.token })).json();
  const serviceDrop = async (id) => (await get('/drops')).drops.find((drop) => drop.id === id);
  const trashed = async (id) =>
    (await get('/drops?deleted=1')).drops.some((drop) => drop.id === id);
  /** Waits until the service's copy of the drop passes `check`. */
  const serviceSays = (id, check, what) =>
    eventually(async () => check((await serviceDrop(id)) ?? {}), { what, timeoutMs: 15000 });

  const rows = (page) => page.locator('[role="listitem"][data-drop-id]');
  const rowOf = (page, id) => page.locator(`[role="listitem"][data-drop-id="${id}"]`);
  const idAt = (page, index) => rows(page).nth(index).getAttribute('data-drop-id');
  const menu = (page) => page.locator('.drop-menu');
  const sidebarRow = (page, name) =>
    page.getByRole('navigation', { name: 'Library' }).locator(`.sidebar-row[title="${name}"]`);

  async function contextMenuOn(page, id) {
    await rowOf(page, id).click({ button: 'right' });
    await menu(page).waitFor();
    return menu(page);
  }
  async function choose(page, id, name) {
    const opened = await contextMenuOn(page, id);
    await opened.getByRole('menuitem', { name, exact: true }).click();
    await menu(page).waitFor({ state: 'detached' });
  }

  /** Drags the row with the mouse, a few steps at a time, and lets go over `target`. */
  async function drag(page, id, target) {
    await target.scrollIntoViewIfNeeded();
    const from = await rowOf(page, id).boundingBox();
    await page.mouse.move(from.x + 60, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + 70, from.y + from.height / 2 + 8, { steps: 3 });
    await page.locator('.drag-badge').waitFor();
    const to = await target.boundingBox();
    await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 8 });
    await eventually(() => target.evaluate((element) => element.hasAttribute('data-drag-over')), {
      what: 'the target marked under the drag',
    });
    await page.mouse.up();
    await page.locator('.drag-badge').waitFor({ state: 'detached' });
  }

  test('the context menu: favourite, pin, pickers, read again, copy, open, archive and delete', async () => {
    const page = await opener.open();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const { projects } = await get('/projects');
    const { categories } = await get('/categories');
    const listed = await rows(page).evaluateAll((all) => all.map((row) => row.dataset.dropId));
    const { drops } = await get('/drops');
    const before = drops.find((d) => listed.includes(d.id) && d.url && !d.pinnedAt);
    const id = before.id;

    // Long menus start with their search field, which has the focus and narrows the items.
    const opened = await contextMenuOn(page, id);
    const search = opened.getByRole('textbox', { name: 'Search actions' });
    await eventually(() => focusIsOn(page, '.app-menu__search'), { what: 'the search field' });
    await search.fill('arch');
    await eventually(async () => (await opened.getByRole('menuitem').count()) === 1);
    await opened.getByRole('menuitem', { name: 'Archive', exact: true }).waitFor();
    await search.fill('zzz');
    await opened.getByText('No actions match').waitFor();
    await page.keyboard.press('Escape');
    await menu(page).waitFor({ state: 'detached' });
    // The menu had no trigger: the focus goes back to the list it came from.
    await eventually(() => focusIsOn(page, '.list-area__scroll'), { what: 'the focus back' });

    // A touch held half a second opens the same menu where the finger is.
    await rowOf(page, id).evaluate((row) => {
      const box = row.getBoundingClientRect();
      const at = { clientX: box.x + 40, clientY: box.y + 20, bubbles: true, pointerType: 'touch' };
      row.dispatchEvent(new PointerEvent('pointerdown', { ...at, pointerId: 7, isPrimary: true }));
    });
    await menu(page).waitFor();
    await page.keyboard.press('Escape');
    await menu(page).waitFor({ state: 'detached' });

    await choose(page, id, before.favorite ? 'Remove from favorites' : 'Favorite');
    await serviceSays(id, (drop) => drop.favorite !== before.favorite, 'the favourite');
    await choose(page, id, 'Pin to top');
    await serviceSays(id, (drop) => drop.pinnedAt !== null, 'the pin');
    // Pinned, it leads the list; the menu now offers to unpin.
    await eventually(async () => (await idAt(page, 0)) === id);
    await choose(page, id, 'Unpin');
    await serviceSays(id, (drop) => drop.pinnedAt === null, 'the unpin');

    // The pickers are sub-menus: a project and a category picked, a tag made.
    const project = projects.find((p) => !before.projectIds.includes(p.id));
    const category = categories.find((c) => !before.categories.includes(c.slug));
    for (const [item, option] of [
      ['Add to project', project.name],
      ['Add to category', category.name],
    ]) {
      const shown = await contextMenuOn(page, id);
      await shown.getByRole('menuitem', { name: item }).click();
      const picker = page.getByRole('dialog', { name: item });
      await picker.getByRole('option', { name: option, exact: true }).click();
      await picker.getByRole('option', { name: option, exact: true, checked: true }).waitFor();
      await page.keyboard.press('Escape');
      await menu(page).waitFor({ state: 'detached' });
    }
    await serviceSays(id, (drop) => drop.projectIds.includes(project.id), 'the project');
    await serviceSays(id, (drop) => drop.categories.includes(category.slug), 'the category');
    // In the project's view the menu takes the drop out of it again.
    await page
      .getByRole('region', { name: 'Projects' })
      .locator(`.sidebar-row[title="${project.name}"]`)
      .click();
    await choose(page, id, 'Remove from project');
    await serviceSays(id, (drop) => !drop.projectIds.includes(project.id), 'out of the project');
    await sidebarRow(page, 'All drops').click();
    await rowOf(page, id).waitFor();
    const tagged = await contextMenuOn(page, id);
    await tagged.getByRole('menuitem', { name: 'Tags' }).click();
    await page.getByRole('combobox', { name: 'Find or make a tag' }).fill('Made In Menu');
    await page.getByRole('option', { name: 'Create “made-in-menu”' }).click();
    await serviceSays(id, (drop) => drop.tags.includes('made-in-menu'), 'the new tag');
    await page.keyboard.press('Escape');

    await choose(page, id, 'Read again');
    await page.getByText('Reading it again').waitFor();
    await choose(page, id, 'Open');
    await eventually(async () => (await rowOf(page, id).getAttribute('aria-current')) === 'true');
    const link = before.url ?? before.slack?.permalink;
    if (link) {
      await choose(page, id, 'Copy link');
      await page.getByText('Link copied').waitFor();
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
      await choose(page, id, 'Open original');
      await eventually(async () => (await harness.opened()).includes(link));
    }

    await choose(page, id, 'Archive');
    await serviceSays(id, (drop) => drop.archived, 'the archive');
    await rowOf(page, id).waitFor({ state: 'detached' });

    const doomed = await idAt(page, 0);
    await choose(page, doomed, 'Delete');
    await rowOf(page, doomed).waitFor({ state: 'detached' });
    // Held for eight seconds so that Undo needs no request, then sent.
    await eventually(() => trashed(doomed), { what: 'the delete sent', timeoutMs: 15000 });
  });

  test('a note: copy contents and duplicate', async () => {
    const page = await opener.open();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const { drops } = await get('/drops');
    const note = drops.find((d) => d.kind === 'note' && d.note && !d.url && !d.archived);
    await page.getByRole('radio', { name: 'Gallery' }).click();
    await page.locator('.gallery .card').first().waitFor();
    await page.goto(`${harness.origin}/?view=all&drop=${note.id}`);
    const card = page.locator(`.card[data-drop-id="${note.id}"]`);
    await card.waitFor({ timeout: 20000 });
    await card.hover();
    await card.getByRole('button', { name: 'More actions' }).click();
    await menu(page).getByRole('menuitem', { name: 'Copy contents' }).click();
    await page.getByText('Contents copied').waitFor();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), note.note);
    // The card's own favourite toggle, under the pointer.
    await card.hover();
    await card.getByRole('button', { name: note.favorite ? 'Remove from favorites' : 'Favorite' }).click();
    await serviceSays(note.id, (drop) => drop.favorite !== note.favorite, 'the card’s favourite');
    await card.hover();
    await card.getByRole('button', { name: 'More actions' }).click();
    await menu(page).getByRole('menuitem', { name: 'Duplicate' }).click();
    await page.getByText('Drop duplicated').waitFor();
    await eventually(
      async () => (await get('/drops')).drops.filter((d) => d.note === note.note).length === 2,
      { what: 'the copy on the service' },
    );
    await page.getByRole('radio', { name: 'List' }).click();
  });

  test('keys M, C and T open the pickers for the targets, and the focus comes back', async () => {
    const page = await opener.open();
    await page.locator('.list-area__scroll').focus();
    for (const key of ['x', 'j', 'Shift+J']) await page.keyboard.press(key);
    const ids = await page
      .locator('[role="listitem"][data-selected]')
      .evaluateAll((all) => all.map((row) => row.dataset.dropId));
    assert.equal(ids.length, 2);
    const selected = await Promise.all(ids.map(serviceDrop));
    const project = (await get('/projects')).projects.find(
      (p) => !selected.some((drop) => drop.projectIds.includes(p.id)),
    );

    await page.keyboard.press('m');
    const dialog = page.getByRole('dialog', { name: 'Projects for 2 drops' });
    await dialog.waitFor();
    await eventually(() => focusIsOn(page, '.picker__find'), { what: 'the find field' });
    await page.keyboard.type(project.name);
    await page.keyboard.press('Enter');
    for (const id of ids) {
      await serviceSays(id, (drop) => drop.projectIds.includes(project.id), 'M’s project');
    }
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    // The dialog's focus scope gives the focus back a task after it is gone.
    await eventually(() => focusIsOn(page, '.list-area__scroll'), { what: 'the focus back' });

    await page.keyboard.press('t');
    await page.getByRole('dialog', { name: 'Tags for 2 drops' }).waitFor();
    await eventually(() => focusIsOn(page, '.picker__find'), { what: 'the find field' });
    await page.keyboard.type('from-keys');
    await page.keyboard.press('Enter');
    for (const id of ids) await serviceSays(id, (drop) => drop.tags.includes('from-keys'), 'T’s tag');
    // The tag, now on both, is checked; picking it again takes it off both.
    await page.getByRole('option', { name: '#from-keys', checked: true }).waitFor();
    await page.keyboard.type('from-keys');
    await page.getByRole('option', { name: 'Create “from-keys”' }).waitFor({ state: 'detached' });
    await page.keyboard.press('Enter');
    for (const id of ids) await serviceSays(id, (drop) => !drop.tags.includes('from-keys'), 'T off');
    await page.keyboard.press('Escape');

    await page.keyboard.press('c');
    const categories = page.getByRole('dialog', { name: 'Categories for 2 drops' });
    await categories.waitFor();
    await eventually(() => focusIsOn(page, '.picker__find'), { what: 'the find field' });
    await page.keyboard.type('Made by keys');
    await page.keyboard.press('Enter');
    const made = await eventually(async () =>
      (await get('/categories')).categories.find((c) => c.name === 'Made by keys'),
    );
    for (const id of ids) {
      await serviceSays(id, (drop) => drop.categories.includes(made.slug), 'C’s new category');
    }
    await page.keyboard.press('Escape');
    await categories.waitFor({ state: 'detached' });
    await eventually(() => focusIsOn(page, '.list-area__scroll'), { what: 'the focus back' });
    await expectFocusShown(page);

    // The menu key opens the drop menu for the selection, and the focus comes back after it.
    await page.keyboard.press('Shift+F10');
    await menu(page).getByRole('menuitem', { name: 'Delete 2 drops' }).waitFor();
    await page.keyboard.press('Escape');
    await menu(page).waitFor({ state: 'detached' });
    await eventually(() => focusIsOn(page, '.list-area__scroll'), { what: 'the focus back' });
  });

  test('the selection bar acts on every selected drop, and the Trash restores and deletes for good', async () => {
    const page = await opener.open();
    await rows(page).nth(0).click({ modifiers: ['Control'] });
    await rows(page).nth(1).click({ modifiers: ['Control'] });
    const ids = [await idAt(page, 0), await idAt(page, 1)];
    const bar = page.getByRole('toolbar', { name: 'Selected drops' });
    await bar.getByText('2 selected').waitFor();
    const favorite = !(await Promise.all(ids.map(serviceDrop))).every((drop) => drop.favorite);
    await bar.getByRole('button', { name: favorite ? 'Favorite' : 'Unfavorite' }).click();
    for (const id of ids) {
      await serviceSays(id, (drop) => drop.favorite === favorite, 'the bar’s favourite');
    }
    await bar.getByRole('button', { name: 'Tags' }).click();
    await page.getByRole('combobox', { name: 'Find or make a tag' }).fill('from-the-bar');
    await page.keyboard.press('Enter');
    for (const id of ids) await serviceSays(id, (drop) => drop.tags.includes('from-the-bar'), 'tag');
    await page.keyboard.press('Escape');
    // The picker's focus scope gives the focus back a task after it is gone.
    await eventually(() => focusIsOn(page, '.selection-bar__button[aria-label="Tags"]'), {
      what: 'the focus back on Tags',
    });
    await bar.getByRole('button', { name: 'Delete' }).click();
    for (const id of ids) await eventually(() => trashed(id), { timeoutMs: 15000 });

    await sidebarRow(page, 'Trash').click();
    for (const id of ids) await rowOf(page, id).waitFor();
    await rowOf(page, ids[0]).click({ modifiers: ['Control'] });
    await bar.getByText('1 selected').waitFor();
    await bar.getByRole('button', { name: 'Restore' }).click();
    await eventually(async () => !(await trashed(ids[0])) && (await serviceDrop(ids[0])));
    await rowOf(page, ids[1]).click({ button: 'right' });
    await menu(page).getByRole('menuitem', { name: 'Delete forever' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Delete forever' }).click();
    await eventually(async () => !(await trashed(ids[1])), { what: 'the purge' });
    assert.equal(await serviceDrop(ids[1]), undefined);
  });

  test('dragging drops onto a category, a project, a tag, Favorites, Archive and the Trash', async () => {
    const page = await opener.open();
    const { projects } = await get('/projects');
    const { categories } = await get('/categories');
    const section = (name) => page.getByRole('region', { name });
    const list = async () => (await get('/drops')).drops;

    let id = await idAt(page, 3);
    let drop = await serviceDrop(id);
    const category = categories.find((c) => !drop.categories.includes(c.slug));
    await drag(page, id, section('Categories').locator(`.sidebar-row[title="${category.name}"]`));
    await serviceSays(id, (d) => d.categories.includes(category.slug), 'the category by drag');

    const project = projects.find((p) => !drop.projectIds.includes(p.id));
    await drag(page, id, section('Projects').locator(`.sidebar-row[title="${project.name}"]`));
    await serviceSays(id, (d) => d.projectIds.includes(project.id), 'the project by drag');

    const tagRow = section('Tags').locator('.sidebar-row[data-drop-target]').first();
    const tag = (await tagRow.getAttribute('data-drop-target')).slice('tag:'.length);
    id = (await list()).find((d) => !d.archived && !d.tags.includes(tag) && !d.pinnedAt).id;
    await drag(page, id, tagRow);
    await serviceSays(id, (d) => d.tags.includes(tag), 'the tag by drag');

    // Two drops selected go together, with their count on the badge.
    const two = [await idAt(page, 5), await idAt(page, 6)];
    await rowOf(page, two[0]).click({ modifiers: ['Control'] });
    await rowOf(page, two[1]).click({ modifiers: ['Control'] });
    await drag(page, two[0], sidebarRow(page, 'Favorites'));
    for (const one of two) await serviceSays(one, (d) => d.favorite, 'Favorites by drag');
    drop = await serviceDrop(two[0]);
    await drag(page, two[0], sidebarRow(page, 'Archive'));
    for (const one of two) await serviceSays(one, (d) => d.archived, 'Archive by drag');

    id = await idAt(page, 0);
    await drag(page, id, sidebarRow(page, 'Trash'));
    await eventually(() => trashed(id), { what: 'the Trash by drag', timeoutMs: 15000 });

    // Escape cancels a drag, and its release opens nothing.
    id = await idAt(page, 0);
    const from = await rowOf(page, id).boundingBox();
    await page.mouse.move(from.x + 60, from.y + 20);
    await page.mouse.down();
    await page.mouse.move(from.x + 80, from.y + 40, { steps: 4 });
    await page.locator('.drag-badge').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('.drag-badge').waitFor({ state: 'detached' });
    await page.mouse.up();
    assert.equal(await rowOf(page, id).getAttribute('aria-current'), null);

    // A collapsed section opens under a drag that rests on its heading.
    const heading = section('Categories').locator('.sidebar-section__title');
    await heading.click();
    assert.equal(await heading.getAttribute('aria-expanded'), 'false');
    const row = await rowOf(page, id).boundingBox();
    await page.mouse.move(row.x + 60, row.y + 20);
    await page.mouse.down();
    await page.mouse.move(row.x + 80, row.y + 40, { steps: 4 });
    const box = await heading.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 5 });
    await eventually(async () => (await heading.getAttribute('aria-expanded')) === 'true', {
      what: 'the section opened by a resting drag',
    });
    await page.keyboard.press('Escape');
    await page.mouse.up();
  });

  test('the list scrolls under a drag that rests near its bottom edge', async () => {
    const page = await opener.open();
    const area = page.locator('.list-area__scroll');
    const box = await area.boundingBox();
    const first = await rows(page).first().boundingBox();
    await page.mouse.move(first.x + 60, first.y + 20);
    await page.mouse.down();
    await page.mouse.move(first.x + 80, first.y + 40, { steps: 4 });
    await page.mouse.move(box.x + box.width / 2, box.y + box.height - 6, { steps: 6 });
    await eventually(() => area.evaluate((element) => element.scrollTop > 200), {
      what: 'the list scrolled',
    });
    await page.keyboard.press('Escape');
    await page.mouse.up();
  });

  const TEXTS = {
    en: { category: 'Add to category', tags: 'Tags' },
    ko: { category: '카테고리에 추가', tags: '태그' },
  };

  for (const language of LANGUAGES) {
    test(`in ${language}, light and dark, the menus, pickers, dialogs and selection bar pass the accessibility check`, async () => {
      const page = await opener.open();
      await showLanguage(page, language);
      await rows(page).first().waitFor({ timeout: 20000 });
      const texts = TEXTS[language];
      const id = await idAt(page, 0);

      await rowOf(page, id).click({ button: 'right' });
      await menu(page).waitFor();
      await checkEachTheme(page, `changes-context-menu-${language}`);
      await menu(page).getByRole('menuitem', { name: texts.category }).hover();
      await page.locator('.picker-menu').waitFor();
      await checkEachTheme(page, `changes-picker-submenu-${language}`);
      await page.keyboard.press('Escape');
      await menu(page).waitFor({ state: 'detached' });

      await page.locator('.list-area__scroll').focus();
      for (const key of ['x', 'j', 'Shift+J']) await page.keyboard.press(key);
      const bar = page.locator('.selection-bar');
      await bar.waitFor();
      await checkEachTheme(page, `changes-selection-bar-${language}`);
      await bar.getByRole('button', { name: texts.tags }).click();
      await page.locator('.picker-menu').waitFor();
      await checkEachTheme(page, `changes-selection-picker-${language}`);
      await page.keyboard.press('Escape');
      await page.locator('.selection-bar__tools .selection-bar__button[aria-haspopup="menu"]').click();
      await menu(page).waitFor();
      await checkEachTheme(page, `changes-more-actions-${language}`);
      await page.keyboard.press('Escape');

      await page.locator('.list-area__scroll').focus();
      await page.keyboard.press('t');
      await page.locator('.picker-dialog').waitFor();
      await checkEachTheme(page, `changes-tags-dialog-${language}`);
      await page.keyboard.press('Escape');
      await screenshot(page, `changes-after-${language}`);
    });
  }
});
