import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { seededLibrary } from '../lib/library.mjs';
import { checkEachTheme, LANGUAGES, showLanguage } from '../lib/looks.mjs';
import { eventually } from '../lib/signedIn.mjs';

const ANN = 'ann@example.com';
const DROPS = [
  { title: 'Both tags', url: 'https://example.com/both', tags: ['alpha', 'beta'] },
  { title: 'Alpha only', url: 'https://example.com/alpha', tags: ['alpha'] },
  { title: 'Beta only', url: 'https://example.com/beta', tags: ['beta'] },
];

/**
 * Renaming, merging and deleting tags from the tags page, and making, renaming and deleting
 * categories and projects from the sidebar, each change checked in the service's answer and
 * still there after a reload.
 */
describe('organising tags, categories and projects', () => {
  let service;
  let harness;
  let account;
  let opener;
  let library;

  before(async () => {
    library = await seededLibrary(
      {
        users: [{ email: ANN, name: 'Ann' }],
        workspaces: [{ personalOf: ANN, active: true, drops: DROPS }],
      },
      ANN,
      'organise',
    );
    ({ service, harness, account, opener } = library);
  });
  after(() => library?.stop());

  const get = async (path) =>
    (await service.request('GET', `/api/tessel${path}`, { token: account.token })).json();
  const tagsOfAll = async () =>
    Object.fromEntries((await get('/drops')).drops.map((drop) => [drop.title, drop.tags]));
  const serviceSays = (check, what) =>
    eventually(async () => check(await tagsOfAll()), { what, timeoutMs: 15000 });
  const tagNames = (page) => page.locator('.tags-page__list .tags-page__name').allInnerTexts();

  async function openTagsPage() {
    const page = await opener.open();
    await page.goto(`${harness.origin}/?view=tags`);
    await page.locator('.tags-page__list').waitFor();
    return page;
  }
  async function tagMenu(page, tag, item) {
    await page.getByRole('button', { name: `${tag} options` }).click();
    await page.getByRole('menuitem', { name: item }).click();
  }

  test('a tag renamed (tags page, title), merged and deleted, surviving a reload', async () => {
    let page = await openTagsPage();
    await tagMenu(page, 'alpha', 'Rename');
    const rename = page.getByRole('dialog', { name: 'Rename #alpha' });
    await rename.getByLabel('Name').fill('#Gamma');
    await rename.getByRole('button', { name: 'Save' }).click();
    await serviceSays(
      (tags) => tags['Both tags'].join() === 'gamma,beta' && tags['Alpha only'].join() === 'gamma',
      'the rename',
    );

    page = await openTagsPage();
    assert.deepEqual((await tagNames(page)).sort(), ['beta', 'gamma']);
    await tagMenu(page, 'gamma', 'Merge into…');
    const merge = page.getByRole('dialog', { name: 'Merge #gamma into' });
    await merge.getByRole('button', { name: /beta/ }).click();
    const confirm = page.getByRole('alertdialog', { name: '#beta already exists' });
    await confirm.getByText('Drops tagged #gamma move to #beta.').waitFor();
    await confirm.getByRole('button', { name: 'Merge' }).click();
    await serviceSays(
      (tags) => tags['Both tags'].join() === 'beta' && tags['Alpha only'].join() === 'beta',
      'the merge, each drop carrying the tag once',
    );

    // Renamed from its view's title.
    page = await opener.open();
    await page.goto(`${harness.origin}/?view=tag:beta`);
    await page.locator('.view-header__label').getByRole('button', { name: '#beta' }).click();
    await page.getByRole('textbox', { name: 'Name' }).fill('Delta');
    await page.keyboard.press('Enter');
    await serviceSays(
      (tags) => Object.values(tags).every((list) => list.join() === 'delta'),
      'the rename from the title',
    );
    await page.waitForURL(/view=tag(%3A|:)delta/);

    page = await openTagsPage();
    assert.deepEqual(await tagNames(page), ['delta']);
    await tagMenu(page, 'delta', 'Delete');
    const remove = page.getByRole('alertdialog', { name: 'Delete #delta?' });
    await remove.getByText('It comes off 3 drops. The drops stay.').waitFor();
    await remove.getByRole('button', { name: 'Delete' }).click();
    await serviceSays((tags) => Object.values(tags).every((list) => list.length === 0), 'gone');
    page = await opener.open();
    await page.goto(`${harness.origin}/?view=tags`);
    await page.getByText('No tags yet').waitFor();
  });

  test('a category and a project made, renamed (in the sidebar and the title) and deleted', async () => {
    let page = await opener.open();
    const sidebar = page.getByRole('navigation', { name: 'Library' });
    await sidebar.getByRole('button', { name: 'New category' }).click();
    await sidebar.getByLabel('New category name').fill('Papers');
    await page.keyboard.press('Enter');
    await page.waitForURL(/view=category%3Apapers|view=category:papers/);
    await sidebar.getByRole('button', { name: 'New project' }).first().click();
    await sidebar.getByLabel('New project name').fill('Kyoto');
    await page.keyboard.press('Enter');
    const projectNamed = async (name) =>
      (await get('/projects')).projects.find((project) => project.name === name);
    const kyoto = await eventually(() => projectNamed('Kyoto'), { what: 'the new project' });

    // Renamed in place from its view's title.
    const title = page.locator('.view-header__label');
    await page.waitForURL(new RegExp(`view=project(%3A|:)${kyoto.id}`));
    await title.getByRole('button', { name: 'Kyoto' }).click();
    await page.getByRole('textbox', { name: 'Name' }).fill('Osaka');
    await page.keyboard.press('Enter');
    await eventually(() => projectNamed('Osaka'), { what: 'the project renamed from its title' });
    await page.reload();
    await title.getByRole('button', { name: 'Osaka' }).waitFor();

    const options = (name) =>
      page.getByRole('navigation', { name: 'Library' }).getByRole('button', {
        name: `Options for ${name}`,
      });
    // The new category comes after the five a workspace starts with, past the rows shown.
    const openLibrary = async () => {
      page = await opener.open();
      await page.getByRole('region', { name: 'Categories' }).getByText(/View all/).click();
    };
    await openLibrary();
    await options('Papers').click();
    await page.getByRole('menuitem', { name: 'Rename' }).click();
    const rename = page.getByRole('dialog', { name: 'Rename category' });
    await rename.getByLabel('Name').fill('Journals');
    await rename.getByRole('button', { name: 'Save' }).click();
    const categoryNamed = async (name) =>
      (await get('/categories')).categories.find((category) => category.name === name);
    await eventually(() => categoryNamed('Journals'), { what: 'the renamed category' });

    await openLibrary();
    await options('Journals').click();
    await page.getByRole('menuitem', { name: 'Delete' }).click();
    const confirm = page.getByRole('alertdialog', { name: 'Delete the category Journals?' });
    await checkEachTheme(page, 'organise-delete-category-en');
    await confirm.getByRole('button', { name: 'Delete' }).click();
    await eventually(async () => !(await categoryNamed('Journals')), { what: 'deleted' });
    await options('Osaka').click();
    await page.getByRole('menuitem', { name: 'Delete' }).click();
    const project = page.getByRole('alertdialog', { name: 'Delete the project Osaka?' });
    await project.getByRole('button', { name: 'Delete' }).click();
    await eventually(async () => !(await projectNamed('Osaka')), { what: 'the project deleted' });

    page = await opener.open();
    await page.getByRole('region', { name: 'Categories' }).waitFor();
    assert.equal(await page.getByRole('region', { name: 'Categories' }).getByText(/View all/).count(), 0);
    assert.equal(await options('Journals').count(), 0);
    assert.equal(await options('Osaka').count(), 0);
  });

  test('categories and projects reordered by a mouse drag, surviving a reload', async () => {
    for (const name of ['North', 'South']) {
      const made = await service.request('POST', '/api/tessel/projects', {
        token: account.token,
        body: { name, icon: null },
      });
      assert.equal(made.status, 200);
    }
    const names = async (list) =>
      (await get(`/${list}`))[list]
        .sort((a, b) => a.position - b.position)
        .map((item) => item.name);
    const categories = await names('categories');
    let page = await opener.open();
    const rowsOf = (section) =>
      page.getByRole('region', { name: section }).locator('.sidebar-row-with-menu');
    const rowNames = (section) => rowsOf(section).locator('.sidebar-row__label').allInnerTexts();
    const line = page.locator('[class*="sidebar-row-with-menu--insert-"]');

    // Pressed, moved past the threshold and held over the lower half of row `below`.
    async function drag(section, from, below) {
      const start = await rowsOf(section).nth(from).boundingBox();
      const end = await rowsOf(section).nth(below).boundingBox();
      await page.mouse.move(start.x + 20, start.y + start.height / 2);
      await page.mouse.down();
      await page.mouse.move(start.x + 20, start.y + start.height / 2 + 8, { steps: 4 });
      await page.mouse.move(end.x + 20, end.y + end.height * 0.75, { steps: 8 });
      await line.waitFor();
    }

    // Escape leaves the order as it was.
    await drag('Categories', 0, 2);
    await page.keyboard.press('Escape');
    await page.mouse.up();
    await line.waitFor({ state: 'detached' });
    assert.deepEqual(await rowNames('Categories'), categories.slice(0, 5));

    await drag('Categories', 0, 2);
    await page.mouse.up();
    const moved = [categories[1], categories[2], categories[0], ...categories.slice(3)];
    await eventually(async () => (await names('categories')).join() === moved.join(), {
      what: 'the category order saved',
    });
    const second = await rowsOf('Projects').nth(1).boundingBox();
    await page.mouse.move(second.x + 20, second.y + second.height / 2);
    await page.mouse.down();
    await page.mouse.move(second.x + 20, second.y - 4, { steps: 6 });
    await page.mouse.move(second.x + 20, second.y - second.height * 0.75, { steps: 4 });
    await page.mouse.up();
    await eventually(async () => (await names('projects')).join() === 'South,North', {
      what: 'the project order saved',
    });

    page = await opener.open();
    assert.deepEqual(await rowNames('Categories'), moved.slice(0, 5));
    assert.deepEqual(await rowNames('Projects'), ['South', 'North']);
  });

  test("a project's icon and colour picked, surviving a reload", async () => {
    let page = await opener.open();
    const sidebar = page.getByRole('navigation', { name: 'Library' });
    await sidebar.getByRole('button', { name: 'Options for North' }).click();
    await page.getByRole('menuitem', { name: 'Change icon' }).click();
    const picker = page.getByRole('dialog', { name: 'Icon' });
    await picker.getByRole('searchbox', { name: 'Search icons' }).fill('rocket');
    await picker.getByRole('button', { name: 'rocket', exact: true }).click();
    await picker.getByRole('button', { name: 'Red' }).click();
    const north = async () =>
      (await get('/projects')).projects.find((project) => project.name === 'North');
    await eventually(async () => (await north()).icon === 'ph:rocket', { what: 'the icon' });
    await eventually(async () => (await north()).color === 'red', { what: 'the colour' });
    assert.equal(
      await picker.getByRole('button', { name: 'rocket', exact: true }).getAttribute('aria-pressed'),
      'true',
    );

    // Found by a keyword too, past its name.
    await picker.getByRole('searchbox', { name: 'Search icons' }).fill('launch');
    await picker.getByRole('button', { name: 'rocket launch' }).waitFor();
    await picker.getByRole('tab', { name: 'Emoji' }).click();
    await picker.getByRole('searchbox', { name: 'Search emoji' }).fill('grinning face');
    await picker.getByRole('button', { name: 'grinning face', exact: true }).waitFor();
    await page.keyboard.press('Escape');
    await picker.waitFor({ state: 'detached' });
    // Showing a language reloads the page: the picker is opened again in each, by its place in
    // the row's menu, which is named in the language shown.
    for (const language of LANGUAGES) {
      await showLanguage(page, language);
      await page
        .locator('nav.sidebar .sidebar-row[title="North"]')
        .locator('xpath=..')
        .locator('.sidebar-row__menu')
        .click();
      await page.getByRole('menuitem').nth(1).click();
      await page.getByRole('dialog').locator('.icon-grid__item').first().waitFor();
      await checkEachTheme(page, `organise-icon-picker-${language}`);
      await page.keyboard.press('Escape');
      await page.getByRole('dialog').waitFor({ state: 'detached' });
    }
    await showLanguage(page, 'en');

    page = await opener.open();
    const icon = page
      .getByRole('navigation', { name: 'Library' })
      .getByRole('button', { name: /^North/ })
      .locator('.sidebar-row__icon svg');
    // The set's own drawing, not the folder that stands in for it.
    await eventually(async () => (await icon.getAttribute('viewBox')) === '0 0 256 256', {
      what: 'the rocket drawn in the sidebar',
    });
    assert.match(await icon.getAttribute('style'), /--project-red/);
  });

  test('the dialogs pass the accessibility check in both languages', async () => {
    const page = await opener.open();
    // Named in the language shown.
    const sidebar = page.locator('nav.sidebar');
    for (const language of LANGUAGES) {
      await showLanguage(page, language);
      await sidebar.locator('.sidebar-row__menu').first().click();
      await page.getByRole('menuitem').first().click();
      await page.getByRole('dialog').waitFor();
      await checkEachTheme(page, `organise-rename-${language}`);
      await page.keyboard.press('Escape');
      await page.getByRole('dialog').waitFor({ state: 'detached' });
    }
  });
});
