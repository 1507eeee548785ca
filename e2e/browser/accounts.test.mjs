import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { launchBrowser, screenshot } from '../lib/browser.mjs';
import { checkEachTheme, LANGUAGES, showLanguage } from '../lib/looks.mjs';
import { startHarness } from '../lib/harness.mjs';
import { tempDir } from '../lib/processes.mjs';
import { startService } from '../lib/service.mjs';
import {
  assertNoTokenStored,
  eventually,
  shellEmail,
  signInWithCode,
  storeAccounts,
  vaultTokens,
  withShellProps,
} from '../lib/signedIn.mjs';

/** Records on the page whether the sign-in screen was ever drawn, across reloads. */
function watchForSignInScreen() {
  new MutationObserver(() => {
    if (document.querySelector('.sign-in')) sessionStorage.setItem('sawSignIn', 'yes');
  }).observe(document, { childList: true, subtree: true });
}
const sawSignIn = (page) => page.evaluate(() => sessionStorage.getItem('sawSignIn') === 'yes');

describe('several accounts on one computer', () => {
  let service;
  let browser;
  let harness;
  let data;
  let accounts;
  let page;

  const emails = ['ann', 'bob', 'cleo', 'dan', 'eve'].map((name) => `${name}@example.com`);

  before(async () => {
    service = await startService();
    browser = await launchBrowser();
    accounts = [];
    for (const email of emails) accounts.push(await service.signIn(email));
  });
  beforeEach(async () => {
    await harness?.stop();
    data?.remove();
    data = tempDir('tessel-accounts-');
    harness = await startHarness({
      apiUrl: service.origin,
      webUrl: service.origin,
      dataDir: data.path,
    });
    await page?.close();
    page = await browser.newPage();
  });
  after(async () => {
    await browser?.close();
    await harness?.stop();
    data?.remove();
    await service?.remove();
  });

  test('a sixth account is refused, and its new token no longer works at the service', async () => {
    await storeAccounts(harness, accounts);
    await page.goto(harness.origin + '/');
    assert.equal(await shellEmail(page), 'ann@example.com');

    const issued = [];
    page.on('response', async (response) => {
      if (response.url().endsWith('/api/auth/sign-in/email-otp') && response.ok()) {
        issued.push(await response.headerValue('set-auth-token'));
      }
    });
    // The account switcher is the shell's; its Add account runs this operation.
    await withShellProps(page, (props) => props.accounts.addAccount());
    await page.getByRole('heading', { name: 'Add another account' }).waitFor();
    await signInWithCode(page, service, 'fay@example.com');
    await page.getByRole('alert').filter({ hasText: '5 accounts at most' }).waitFor();
    await screenshot(page, 'accounts-sixth-refused');
    assert.equal(issued.length, 1);
    assert.equal(await service.sessionUser(issued[0]), null);

    // An account already here is refused with its address.
    await signInWithCode(page, service, 'cleo@example.com');
    await page.getByText("You're already signed in as cleo@example.com.").waitFor();
    assert.equal(issued.length, 2);
    assert.equal(await service.sessionUser(issued[1]), null);
    assert.equal((await service.sessionUser(accounts[2].token)).email, 'cleo@example.com');

    const vault = await vaultTokens(harness);
    assert.deepEqual(
      vault.index.map((account) => account.email),
      emails,
    );
    assert.equal(vault.session, accounts[0].token);
    await assertNoTokenStored(page, [...vault.tokens, ...issued]);

    await page.getByRole('button', { name: 'Cancel' }).click();
    assert.equal(await shellEmail(page), 'ann@example.com');
  });

  test('adding an account, refused, in both languages and themes, passes the accessibility check', async () => {
    await storeAccounts(harness, accounts);
    await page.goto(harness.origin + '/');
    for (const language of LANGUAGES) {
      await showLanguage(page, language);
      await shellEmail(page);
      await withShellProps(page, (props) => props.accounts.addAccount());
      await page.locator('#sign-in-email').fill('fay@example.com');
      await page.locator('.sign-in__submit').click();
      await page.locator('.code-field').waitFor();
      const code = await service.mailboxCode('fay@example.com');
      await page.locator('.code-field__slot').first().pressSequentially(code);
      await page.getByRole('alert').waitFor();
      await checkEachTheme(page, `accounts-refused-${language}`);
      await page.locator('.sign-in__cancel').click();
    }
  });

  test('adding a new account makes it the window’s account after a reload', async () => {
    await storeAccounts(harness, accounts.slice(0, 2));
    await page.goto(harness.origin + '/');
    assert.equal(await shellEmail(page), 'ann@example.com');
    await withShellProps(page, (props) => props.accounts.addAccount());
    await signInWithCode(page, service, 'gus@example.com');
    await page.waitForURL(harness.origin + '/');
    assert.equal(await eventually(() => shellEmail(page).catch(() => null)), 'gus@example.com');
    const vault = await vaultTokens(harness);
    assert.deepEqual(
      vault.index.map((account) => account.email),
      ['ann@example.com', 'bob@example.com', 'gus@example.com'],
    );
    await assertNoTokenStored(page, vault.tokens);
  });

  test('logging out of the window’s account with another stored switches to it', async () => {
    await storeAccounts(harness, [accounts[3], accounts[4]]);
    await page.addInitScript(watchForSignInScreen);
    await page.goto(harness.origin + '/');
    assert.equal(await shellEmail(page), 'dan@example.com');

    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('menuitem', { name: 'File' }).click();
    await page.getByRole('menuitem', { name: /^Log out/ }).click();

    assert.equal(
      await eventually(async () => {
        const email = await shellEmail(page).catch(() => null);
        return email === 'eve@example.com' && email;
      }),
      'eve@example.com',
    );
    assert.equal(await sawSignIn(page), false, 'the sign-in screen was never shown');
    const vault = await vaultTokens(harness);
    assert.equal(vault.session, accounts[4].token);
    assert.deepEqual(
      vault.index.map((account) => account.email),
      ['eve@example.com'],
    );
    assert.equal(await service.sessionUser(accounts[3].token), null, 'signed out at the service');
  });

  test('with the service stopped, the app starts as the indexed account of the session', async () => {
    const offline = await service.signIn('hal@example.com');
    await storeAccounts(harness, [offline]);
    await service.stop();
    try {
      await page.goto(harness.origin + '/');
      assert.equal(await shellEmail(page), 'hal@example.com');
      assert.equal(await page.getByRole('heading', { name: 'Welcome to Tessel' }).count(), 0);
      assert.equal((await vaultTokens(harness)).session, offline.token);
    } finally {
      await service.restart();
    }
  });

  test('a 401 drops the token and the page starts over as the next account', async () => {
    const refused = await service.signIn('ivy@example.com');
    const next = await service.signIn('jon@example.com');
    await storeAccounts(harness, [refused, next]);
    await page.goto(harness.origin + '/');
    assert.equal(await shellEmail(page), 'ivy@example.com');

    await service.request('POST', '/api/auth/sign-out', { token: refused.token, body: {} });
    const status = await withShellProps(
      page,
      (props, url) => props.fetch(url).then((response) => response.status),
      `${service.origin}/api/tessel/workspaces`,
    );
    assert.equal(status, 401);

    assert.equal(
      await eventually(async () => {
        const email = await shellEmail(page).catch(() => null);
        return email === 'jon@example.com' && email;
      }),
      'jon@example.com',
    );
    const vault = await vaultTokens(harness);
    assert.equal(vault.session, next.token);
    assert.deepEqual(
      vault.index.map((account) => account.email),
      ['jon@example.com'],
    );
  });
});
