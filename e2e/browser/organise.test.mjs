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

  test('a tag renamed, merged into another and deleted, surviving a reload', async () => {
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

    page = await openTagsPage();
    assert.deepEqual(await tagNames(page), ['beta']);
    await tagMenu(page, 'beta', 'Delete');
    const remove = page.getByRole('alertdialog', { name: 'Delete #beta?' });
    await remove.getByText('It comes off 3 drops. The drops stay.').waitFor();
    await remove.getByRole('button', { name: 'Delete' }).click();
    await serviceSays((tags) => Object.values(tags).every((list) => list.length === 0), 'gone');
    page = await opener.open();
    await page.goto(`${harness.origin}/?view=tags`);
    await page.getByText('No tags yet').waitFor();
  });

  test('a category and a project made, renamed and deleted in the sidebar', async () => {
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
    await eventually(() => projectNamed('Kyoto'), { what: 'the new project' });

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
    await options('Kyoto').click();
    await page.getByRole('menuitem', { name: 'Delete' }).click();
    const project = page.getByRole('alertdialog', { name: 'Delete the project Kyoto?' });
    await project.getByRole('button', { name: 'Delete' }).click();
    await eventually(async () => !(await projectNamed('Kyoto')), { what: 'the project deleted' });

    page = await opener.open();
    await page.getByRole('region', { name: 'Categories' }).waitFor();
    assert.equal(await page.getByRole('region', { name: 'Categories' }).getByText(/View all/).count(), 0);
    assert.equal(await options('Journals').count(), 0);
    assert.equal(await options('Kyoto').count(), 0);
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
