import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, screenshot } from '../lib/browser.mjs';
import { startHarness } from '../lib/harness.mjs';
import { arrowTo, expectFocusOn, expectFocusShown, focusIsOn, tabTo } from '../lib/keyboard.mjs';
import { startService } from '../lib/service.mjs';
import { eventually } from '../lib/signedIn.mjs';

const DEMO = 'demo@tessel.local';

/** A person with a keyboard and no mouse, from the sign-in screen into the demo's library. */
describe('the app by keyboard alone', () => {
  let service;
  let harness;
  let browser;

  before(async () => {
    service = await startService();
    const seeded = await service.request('POST', '/__test/seed', { body: { demo: true } });
    assert.equal(seeded.status, 200);
    harness = await startHarness({ apiUrl: service.origin, webUrl: service.origin });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await harness?.stop();
    await service?.remove();
  });

  test('sign in, move through the library, open a view, use menus, a dialog and the sidebar', async () => {
    const page = await browser.newPage();
    await page.goto(harness.origin + '/');
    const heading = page.locator('.view-header__label');
    const active = () =>
      page.locator('[role="listitem"][aria-current="true"]').getAttribute('data-drop-id');

    // Signing in: the address field has the focus from the start, the code's first slot next.
    await page.getByRole('heading', { name: 'Welcome to Tessel' }).waitFor();
    await expectFocusOn(page, '#sign-in-email');
    await page.keyboard.type(DEMO);
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: 'Check your email' }).waitFor();
    await expectFocusShown(page);
    await page.keyboard.type(await service.mailboxCode(DEMO), { delay: 20 });

    // Signed in, the list has the focus the sign-in form had, and the keys move through it.
    const rows = page.locator('[role="listitem"][data-drop-id]');
    await rows.first().waitFor({ timeout: 20000 });
    await eventually(() => focusIsOn(page, '.list-area__scroll'), {
      what: 'the list taking the focus',
    });
    await expectFocusShown(page);
    const ids = await rows.evaluateAll((all) => all.map((row) => row.dataset.dropId));
    for (const key of ['j', 'j', 'ArrowDown', 'k']) await page.keyboard.press(key);
    assert.equal(await active(), ids[1]);
    await screenshot(page, 'keyboard-list');

    // Tab goes round the window's controls, each showing the focus, to the Favorites view.
    await tabTo(page, '.sidebar-row[title="Favorites"]');
    await page.keyboard.press('Enter');
    await eventually(async () => (await heading.innerText()) === 'Favorites');
    await expectFocusOn(page, '.sidebar-row[title="Favorites"]');

    // The sort menu: opened, walked and chosen by keys; the focus comes back to its button.
    const sortButton = '.view-header button[aria-haspopup="menu"]';
    await tabTo(page, sortButton);
    await page.keyboard.press('Enter');
    await page.getByRole('menu').waitFor();
    await expectFocusShown(page);
    await arrowTo(page, page.getByRole('menuitemradio', { name: 'Saved, oldest' }));
    await page.keyboard.press('Enter');
    await page.getByRole('menu').waitFor({ state: 'detached' });
    await expectFocusOn(page, sortButton);
    assert.match(await page.locator(sortButton).innerText(), /Saved, oldest/);

    // The application menu from F10: the dark theme chosen, the focus back on the sort button.
    await page.keyboard.press('F10');
    await arrowTo(page, page.getByRole('menuitem', { name: 'View' }));
    await expectFocusShown(page);
    await page.keyboard.press('ArrowRight');
    await arrowTo(page, page.getByRole('menuitem', { name: /^Toggle dark mode/ }));
    await page.keyboard.press('Enter');
    await eventually(() =>
      page.evaluate(() => document.documentElement.classList.contains('dark')),
    );
    await expectFocusOn(page, sortButton);

    // A dialog from a section's menu: the focus inside it, then back where the menu was opened.
    const options = '.sidebar-section__action[aria-haspopup="menu"]';
    await tabTo(page, options, { back: true });
    await page.keyboard.press('Enter');
    await arrowTo(page, page.getByRole('menuitem', { name: 'Customize sidebar' }));
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: 'Customize sidebar' });
    await dialog.waitFor();
    await eventually(() => dialog.evaluate((box) => box.contains(document.activeElement)));
    await page.keyboard.press('Tab');
    await expectFocusShown(page);
    await screenshot(page, 'keyboard-dialog');
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await eventually(() => focusIsOn(page, options), {
      what: 'the focus back on the section menu',
    });

    // The sidebar as a panel: hidden, its focus goes to the button that opens it, and back.
    await tabTo(page, '.sidebar__hide', { back: true });
    await page.keyboard.press('Enter');
    await page.locator('nav.sidebar').waitFor({ state: 'detached' });
    await eventually(() => focusIsOn(page, '.title-bar__button[aria-label="Open sidebar"]'));
    await expectFocusShown(page);
    await page.keyboard.press('Enter');
    await page.locator('nav.sidebar').waitFor();
    await eventually(() => focusIsOn(page, '.sidebar-row[aria-current="page"]'));
    await expectFocusShown(page);

    // Back in the list by keys alone: G then A goes to every drop, J moves.
    await tabTo(page, '.list-area__scroll');
    await page.keyboard.press('g');
    await page.keyboard.press('a');
    await eventually(async () => (await heading.innerText()) === 'All drops');
    await page.keyboard.press('j');
    assert.ok(await active());

    // The Favorite chip narrows the list; Clear filters goes with the filter, and its focus
    // moves on.
    await tabTo(page, 'button.filter-chip[aria-pressed]', { back: true });
    await page.keyboard.press('Enter');
    await tabTo(page, '.filter-bar > .toolbar-button:not([aria-haspopup])');
    await page.keyboard.press('Enter');
    await eventually(() => focusIsOn(page, '.filter-bar button[aria-haspopup="menu"]'), {
      what: 'the focus on the Filter button',
    });
    await screenshot(page, 'keyboard-end');
  });
});
