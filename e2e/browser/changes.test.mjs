import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { screenshot } from '../lib/browser.mjs';
import { inLibrary } from '../lib/changes.mjs';
import { libraryOpener, signedInHarness } from '../lib/library.mjs';
import { checkEachTheme, LANGUAGES, showLanguage } from '../lib/looks.mjs';
import { startService } from '../lib/service.mjs';
import { eventually } from '../lib/signedIn.mjs';

const EMAIL = 'changes@example.com';

/** Changing drops by keys and from the notice area, and the Trash, against the stand-in. */
describe('changing drops', () => {
  let service;
  let harness;
  let account;
  let opener;

  before(async () => {
    service = await startService();
    const drops = [
      ...Array.from({ length: 8 }, (_, n) => ({
        title: `Drop ${n}`,
        url: `https://example.com/${n}`,
        savedAt: new Date(Date.UTC(2025, 0, 20 - n)).toISOString(),
      })),
      ...Array.from({ length: 3 }, (_, n) => ({
        title: `Old ${n}`,
        url: `https://example.com/old/${n}`,
        deletedAt: new Date(Date.UTC(2025, 0, 10 - n)).toISOString(),
      })),
    ];
    const seeded = await service.request('POST', '/__test/seed', {
      body: {
        users: [{ email: EMAIL, name: 'Chris', signIn: true }],
        workspaces: [{ personalOf: EMAIL, drops }],
      },
    });
    assert.equal(seeded.status, 200);
    ({ account, harness } = await signedInHarness(service, EMAIL));
    opener = libraryOpener(harness, 'changes');
  });
  after(async () => {
    await opener?.close();
    await harness?.stop();
    await service?.remove();
  });

  const list = async (path = '/api/tessel/drops') => {
    const answer = await service.request('GET', path, { token: account.token });
    return (await answer.json()).drops;
  };
  const byTitle = async (title, path) => (await list(path)).find((drop) => drop.title === title);
  const serviceHas = (what, check, path) =>
    eventually(async () => check(await byTitle(what, path)), { what: `${what} at the service` });
  const notice = (page, text) => page.locator('[data-sonner-toast]', { hasText: text });
  const activeTitle = (page) =>
    page.locator('[role="listitem"][aria-current="true"] .row__title').innerText();
  const focusList = (page) => page.locator('.list-area__scroll').focus();

  test('F, P and E change the active drop, and Ctrl+Z takes each back', async () => {
    const page = await opener.open();
    await focusList(page);
    await page.keyboard.press('j');
    const title = await activeTitle(page);
    await page.keyboard.press('f');
    await serviceHas(title, (drop) => drop.favorite);
    await page.keyboard.press('Control+z');
    await serviceHas(title, (drop) => !drop.favorite);
    await notice(page, 'Undone').first().waitFor();

    await page.keyboard.press('p');
    await serviceHas(title, (drop) => drop.pinnedAt !== null);
    await page.keyboard.press('Control+z');
    await serviceHas(title, (drop) => drop.pinnedAt === null);

    // Archiving takes the drop out of All drops; the next drop becomes the active one.
    await page.keyboard.press('e');
    await notice(page, 'Drop archived').waitFor();
    await serviceHas(title, (drop) => drop.archived);
    assert.notEqual(await activeTitle(page), title);
    await page.keyboard.press('Control+z');
    await serviceHas(title, (drop) => !drop.archived);
    await page.locator('.row__title', { hasText: title }).waitFor();
  });

  test('a change to several drops is undone from its notice, by pointer and by keys alone', async () => {
    const page = await opener.open();
    await focusList(page);
    await page.keyboard.press('j');
    await page.keyboard.press('Shift+J');
    const titles = await page
      .locator('[role="listitem"][data-selected] .row__title')
      .allInnerTexts();
    assert.equal(titles.length, 2);
    await page.keyboard.press('f');
    const favorited = notice(page, '2 drops added to favorites');
    await favorited.waitFor();
    for (const title of titles) await serviceHas(title, (drop) => drop.favorite);
    await favorited.getByRole('button', { name: 'Undo' }).click();
    for (const title of titles) await serviceHas(title, (drop) => !drop.favorite);

    // Alt+T reaches the notice area; Tab and Enter use its Undo.
    await focusList(page);
    await page.keyboard.press('f');
    await notice(page, '2 drops added to favorites').waitFor();
    for (const title of titles) await serviceHas(title, (drop) => drop.favorite);
    await page.keyboard.press('Alt+t');
    await eventually(() =>
      page.evaluate(() => document.activeElement?.closest('[aria-live="polite"]') !== null),
    );
    for (let step = 0; step < 6; step += 1) {
      const name = await page.evaluate(() => document.activeElement?.textContent ?? '');
      if (name === 'Undo') break;
      await page.keyboard.press('Tab');
    }
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Undo');
    await page.keyboard.press('Enter');
    for (const title of titles) await serviceHas(title, (drop) => !drop.favorite);
  });

  test('Delete holds the drop back for 8 s: undone meanwhile, it never reaches the service', async () => {
    const page = await opener.open();
    await focusList(page);
    await page.keyboard.press('j');
    const kept = await activeTitle(page);
    await page.keyboard.press('Delete');
    await notice(page, 'Drop deleted').waitFor();
    await page.keyboard.press('Control+z');
    await page.locator('.row__title', { hasText: kept }).waitFor();

    await focusList(page);
    await page.keyboard.press('j');
    const deleted = await activeTitle(page);
    await page.keyboard.press('Backspace');
    await page.locator('.row__title', { hasText: deleted }).waitFor({ state: 'detached' });
    await page.waitForTimeout(9000);
    const trash = (await list('/api/tessel/drops?deleted=1')).map((drop) => drop.title);
    assert.ok(trash.includes(deleted), 'the delete went out when its time was up');
    assert.ok(!trash.includes(kept), 'the undone delete was never sent');
    await screenshot(page, 'changes-after-delete');
  });

  test('the Trash: restore, delete forever after a confirmation, and Empty trash', async () => {
    const page = await opener.open({ path: '/?view=trash' });
    await page.getByText('Deleted drops are removed for good after 30 days.').waitFor();
    await focusList(page);
    await page.keyboard.press('j');
    const restored = await activeTitle(page);
    await inLibrary(page, (changes) => changes.restoreDrops());
    await notice(page, 'Drop restored').waitFor();
    await serviceHas(restored, (drop) => drop?.deletedAt === null);

    await focusList(page);
    await page.keyboard.press('j');
    const purged = await activeTitle(page);
    await page.keyboard.press('Delete');
    const confirm = page.getByRole('alertdialog', { name: 'Delete this drop forever?' });
    await confirm.waitFor();
    await checkEachTheme(page, 'changes-purge-dialog-en', { include: '[role="alertdialog"]' });
    await confirm.getByRole('button', { name: 'Delete forever' }).click();
    await notice(page, 'Drop deleted forever').waitFor();
    await eventually(async () => !(await byTitle(purged, '/api/tessel/drops?deleted=1')));

    const left = (await list('/api/tessel/drops?deleted=1')).length;
    assert.ok(left > 0);
    await page.getByRole('button', { name: 'Empty trash' }).click();
    const empty = page.getByRole('alertdialog', { name: 'Empty the Trash?' });
    await empty.waitFor();
    await empty.getByRole('button', { name: 'Empty trash' }).click();
    await eventually(async () => (await list('/api/tessel/drops?deleted=1')).length === 0);
    await page.getByRole('button', { name: 'Empty trash' }).and(page.locator(':disabled')).waitFor();
  });

  const TEXTS = {
    en: { notice: '2 drops added to favorites', undo: 'Undo' },
    ko: { notice: '드롭 2개를 즐겨찾기에 추가했어요', undo: '실행 취소' },
  };
  for (const language of LANGUAGES) {
    test(`in ${language}, the notice area with its Undo passes the accessibility check`, async () => {
      const page = await opener.open();
      await showLanguage(page, language);
      await page.locator('[role="listitem"][data-drop-id]').first().waitFor({ timeout: 20000 });
      await focusList(page);
      await page.keyboard.press('j');
      await page.keyboard.press('Shift+J');
      await page.keyboard.press('f');
      const shown = notice(page, TEXTS[language].notice);
      await shown.waitFor();
      // Focus in the notice area holds its notices while they are checked.
      await page.keyboard.press('Alt+t');
      await checkEachTheme(page, `changes-notice-${language}`);
      await shown.getByRole('button', { name: TEXTS[language].undo }).click();
    });
  }
});
