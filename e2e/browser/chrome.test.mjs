import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, screenshot } from '../lib/browser.mjs';
import { startHarness } from '../lib/harness.mjs';
import { artifactsDir } from '../lib/paths.mjs';
import { startService } from '../lib/service.mjs';
import { storeAccounts } from '../lib/signedIn.mjs';
import { checkEachTheme, LANGUAGES, showLanguage } from '../lib/looks.mjs';

const WEB_URL = 'https://tessel.example';

async function eventually(check, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) assert.fail('the condition did not come true in time');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** A harness whose vault holds a signed-in account of the service: the menu is the shell's. */
async function signedInHarness(service) {
  const harness = await startHarness({ apiUrl: service.origin, webUrl: WEB_URL });
  await storeAccounts(harness, [await service.signIn('chrome@example.com')]);
  return harness;
}

/**
 * Waits for the library shell: the title bar is drawn anew at each step of the start (sign-in
 * check, loading, library), so a box measured earlier may belong to a bar already gone.
 */
async function shellShown(page) {
  await page.locator('nav.sidebar').waitFor({ timeout: 20000 });
  await page.getByRole('banner').waitFor();
  await page.waitForFunction(() =>
    window.__tesselInvocations.some((call) => call.command === 'window_is_maximized'),
  );
}

async function openPage(browser, harness) {
  const page = await browser.newPage();
  await page.goto(harness.origin + '/');
  await shellShown(page);
  return page;
}

async function windowCalls(harness) {
  return (await harness.windowState()).calls;
}

describe('title bar and application menu', () => {
  let service;
  let harness;
  let browser;

  before(async () => {
    service = await startService();
    harness = await signedInHarness(service);
    browser = await launchBrowser();
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], {
      origin: harness.origin,
    });
  });
  after(async () => {
    await browser?.close();
    await harness?.stop();
    await service?.remove();
  });

  test('the window buttons and the drag region reach the host window', async () => {
    const page = await openPage(browser, harness);
    const bar = page.getByRole('banner', { name: 'Title bar' });
    assert.equal((await bar.boundingBox()).height, 40);

    await page.getByRole('button', { name: 'Minimize' }).click();
    await eventually(async () => (await harness.windowState()).minimized);

    await page.getByRole('button', { name: 'Maximize' }).click();
    await eventually(async () => (await harness.windowState()).maximized);
    // The state is read when the page starts, so a reload shows Restore.
    await page.reload();
    await shellShown(page);
    await page.getByRole('button', { name: 'Restore' }).click();
    await eventually(async () => !(await harness.windowState()).maximized);

    const box = await bar.boundingBox();
    const before = (await windowCalls(harness)).length;
    // A quarter of the way in: the middle holds the library's search box.
    await page.mouse.move(box.x + box.width / 4, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.up();
    await eventually(async () => (await windowCalls(harness)).slice(before).includes('start_drag'));
    // A press on a button is the button's, never a drag.
    const afterDrag = (await windowCalls(harness)).length;
    await page.getByRole('button', { name: 'Menu' }).click();
    await page.keyboard.press('Escape');
    assert.deepEqual((await windowCalls(harness)).slice(afterDrag), []);

    await page.getByRole('button', { name: 'Close' }).click();
    await eventually(() =>
      page.evaluate(() => window.__tesselInvocations.some((call) => call.command === 'window_close')),
    );
    await page.close();
  });

  test('F10 opens the menu without reaching the page; Edit commands act on the field', async () => {
    const page = await openPage(browser, harness);
    await page.evaluate(() => {
      const field = document.createElement('textarea');
      field.setAttribute('aria-label', 'Note');
      field.value = 'hello menu';
      document.body.append(field);
      window.__pageKeys = [];
      field.addEventListener('keydown', (event) => window.__pageKeys.push(event.key));
    });
    const note = page.getByRole('textbox', { name: 'Note' });
    await note.focus();

    await page.keyboard.press('F10');
    await page.getByRole('menuitem', { name: 'Edit' }).click();
    await page.getByRole('menuitem', { name: /^Select all/ }).click();
    await page.keyboard.press('F10');
    await page.getByRole('menuitem', { name: 'Edit' }).click();
    await page.getByRole('menuitem', { name: /^Cut/ }).click();
    assert.equal(await note.inputValue(), '');
    assert.equal(await page.evaluate(() => document.activeElement?.tagName), 'TEXTAREA');

    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('menuitem', { name: 'Edit' }).click();
    await page.getByRole('menuitem', { name: /^Paste/ }).click();
    await eventually(async () => (await note.inputValue()) === 'hello menu');
    assert.deepEqual(await page.evaluate(() => window.__pageKeys), []);
    await page.close();
  });

  test('a downloaded update shows its button, and the restart dialog once per version', async () => {
    const page = await browser.newPage();
    // The harness has no update feed; only the pending version is answered here.
    await page.route('**/invoke', async (route) => {
      const { command } = route.request().postDataJSON();
      if (command === 'update_pending') await route.fulfill({ json: { ok: '3.7.0' } });
      else if (command === 'update_install') await route.fulfill({ json: { error: 'installer_failed' } });
      else await route.continue();
    });
    await page.goto(harness.origin + '/');
    const dialog = page.getByRole('dialog', { name: 'Restart to update' });
    await dialog.waitFor();
    assert.match(await dialog.textContent(), /v3\.7\.0 is ready\. Your drops stay just as they are\./);
    await page.waitForTimeout(200);
    await screenshot(page, 'chrome-update-dialog-en-US-light');
    await dialog.getByRole('button', { name: 'Restart now' }).click();
    // The install failed: the button is back and usable.
    const button = page.getByRole('button', { name: 'Update to v3.7.0' });
    await eventually(() => button.isEnabled());
    assert.equal(await dialog.count(), 0);
    await page.getByRole('banner').screenshot({ path: `${artifactsDir}/chrome-update-button.png` });

    await page.reload();
    await button.waitFor();
    await page.waitForTimeout(300);
    assert.equal(await dialog.count(), 0);
    await page.close();
  });

  test('Help opens the documentation and the website in the browser', async () => {
    const page = await openPage(browser, harness);
    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('menuitem', { name: 'Help' }).click();
    await page.getByRole('menuitem', { name: 'Docs' }).click();
    await eventually(async () => (await harness.opened()).includes(`${WEB_URL}/docs`));
    await page.close();
  });
});

describe('title bar, menu and update dialog, looked at', () => {
  let service;
  let harness;
  let browser;
  before(async () => {
    service = await startService();
    harness = await signedInHarness(service);
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await harness?.stop();
    await service?.remove();
  });

  const TEXTS = {
    en: { view: 'View', darkMode: /^Toggle dark mode/, help: 'Help', docs: /^Docs/ },
    ko: { view: '보기', darkMode: /^다크 모드/, help: '도움말', docs: /^문서/ },
  };

  for (const [index, language] of LANGUAGES.entries()) {
    test(`in ${language}, light and dark, each passes the accessibility check`, async () => {
      const page = await browser.newPage();
      // The harness has no update feed; the pending version is answered here, one per language,
      // as the dialog shows once per version.
      let pending = null;
      await page.route('**/invoke', async (route) => {
        if (route.request().postDataJSON().command === 'update_pending') {
          await route.fulfill({ json: { ok: pending } });
        } else await route.continue();
      });
      await page.goto(harness.origin + '/');
      pending = `3.${7 + index}.0`;
      await showLanguage(page, language);
      const dialog = page.getByRole('dialog');
      await dialog.waitFor();
      await checkEachTheme(page, `chrome-update-dialog-${language}`);
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });

      await shellShown(page);
      await page.locator('.update-button').waitFor();
      await checkEachTheme(page, `chrome-title-bar-${language}`, { include: '.title-bar' });

      const texts = TEXTS[language];
      await page.keyboard.press('F10');
      await page.getByRole('menuitem', { name: texts.view }).hover();
      await page.getByRole('menuitem', { name: texts.darkMode }).waitFor();
      await checkEachTheme(page, `chrome-menu-${language}`);
      await page.getByRole('menuitem', { name: texts.help }).click();
      await page.getByRole('menuitem', { name: texts.docs }).click();
      const docs = language === 'ko' ? `${WEB_URL}/ko/docs` : `${WEB_URL}/docs`;
      await eventually(async () => (await harness.opened()).includes(docs));
      await page.close();
    });
  }
});
