import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser } from '../lib/browser.mjs';
import { checkEachTheme, LANGUAGES, showLanguage } from '../lib/looks.mjs';
import { startHarness } from '../lib/harness.mjs';
import { tempDir } from '../lib/processes.mjs';
import { startService } from '../lib/service.mjs';
import {
  assertNoTokenStored,
  eventually,
  shellEmail,
  signInWithCode,
  vaultTokens,
} from '../lib/signedIn.mjs';

/**
 * The user's browser on the service's start page: it proves the address with a mailed code,
 * then offers the app's sign-in link, which is answered.
 */
async function followStartPage(browser, service, start, email) {
  const web = await browser.newPage();
  try {
    await web.goto(start);
    await web.getByLabel('Email').fill(email);
    await web.getByRole('button', { name: 'Continue' }).click();
    await web.getByLabel('Code').fill(await service.mailboxCode(email));
    await web.getByRole('button', { name: 'Continue' }).click();
    const link = await web.locator('#open-app').getAttribute('href');
    assert.match(link, /^tessel:\/\/signin\?token=[A-Za-z0-9_-]{8,256}$/);
    return link;
  } finally {
    await web.close();
  }
}

describe('signing in against the stand-in service', () => {
  let service;
  let browser;
  const harnesses = [];

  const openApp = async (options = {}) => {
    const harness = await startHarness({
      apiUrl: service.origin,
      webUrl: service.origin,
      ...options,
    });
    harnesses.push(harness);
    const page = await browser.newPage();
    await page.goto(harness.origin + '/');
    return { harness, page };
  };

  before(async () => {
    service = await startService();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    for (const harness of harnesses) await harness.stop();
    await service?.remove();
  });

  test('with a code from the mailbox: signed in, and no token in the page', async () => {
    const { harness, page } = await openApp();
    await page.getByRole('heading', { name: 'Welcome to Tessel' }).waitFor();
    await signInWithCode(page, service, 'ann@example.com');
    assert.equal(await shellEmail(page), 'ann@example.com');

    const vault = await vaultTokens(harness);
    assert.ok(vault.session, 'the session token is in the vault');
    assert.deepEqual(
      vault.index.map((account) => account.email),
      ['ann@example.com'],
    );
    assert.equal((await service.sessionUser(vault.session)).email, 'ann@example.com');
    await assertNoTokenStored(page, vault.tokens);
  });

  test('through the browser: the start page, its sign-in link, signed in', async () => {
    const { harness, page } = await openApp();
    await page.getByRole('button', { name: 'Continue with GitHub' }).click();
    await page.getByText('Finish signing in in your browser.').waitFor();
    const start = `${service.origin}/auth/desktop/start?provider=github`;
    await eventually(async () => (await harness.opened()).includes(start), {
      what: 'the browser opening the start page',
    });

    const link = await followStartPage(browser, service, start, 'bob@example.com');
    await harness.deliverDeepLinks([link]);
    assert.equal(await eventually(async () => await shellEmail(page)), 'bob@example.com');
    await assertNoTokenStored(page, (await vaultTokens(harness)).tokens);
    // The one-time token is used up.
    await harness.deliverDeepLinks([link]);
    assert.equal(await shellEmail(page), 'bob@example.com');
  });

  test('an app started by a sign-in link signs in with it once it is up', async () => {
    const harness = await startHarness({ apiUrl: service.origin, webUrl: service.origin });
    harnesses.push(harness);
    const start = `${service.origin}/auth/desktop/start?provider=naver`;
    const link = await followStartPage(browser, service, start, 'eli@example.com');
    // The link reaches the host before any page has asked for it.
    await harness.pageLoad();
    await harness.deliverDeepLinks([link]);
    const page = await browser.newPage();
    await page.goto(harness.origin + '/');
    assert.equal(await shellEmail(page), 'eli@example.com');
    await assertNoTokenStored(page, (await vaultTokens(harness)).tokens);
  });

  test('a restart of the app restores the session without the sign-in screen', async () => {
    const data = tempDir('tessel-restart-');
    try {
      const first = await openApp({ dataDir: data.path });
      await signInWithCode(first.page, service, 'cleo@example.com');
      assert.equal(await shellEmail(first.page), 'cleo@example.com');
      await first.page.close();
      await first.harness.stop();

      const second = await openApp({ dataDir: data.path });
      assert.equal(await shellEmail(second.page), 'cleo@example.com');
      assert.equal(
        await second.page.getByRole('heading', { name: 'Welcome to Tessel' }).count(),
        0,
      );
      await assertNoTokenStored(second.page, (await vaultTokens(second.harness)).tokens);
    } finally {
      data.remove();
    }
  });
});

describe('the sign-in screen as people see it', () => {
  let service;
  let harness;
  let browser;

  before(async () => {
    service = await startService();
    harness = await startHarness({ apiUrl: service.origin, webUrl: service.origin });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await harness?.stop();
    await service?.remove();
  });

  const HEADINGS = {
    en: { welcome: 'Welcome to Tessel', checkEmail: 'Check your email' },
    ko: { welcome: 'Tessel에 오신 것을 환영합니다', checkEmail: '이메일을 확인하세요' },
  };

  for (const language of LANGUAGES) {
    test(`every step in ${language}, light and dark, passes the accessibility check`, async () => {
      const page = await browser.newPage();
      await page.goto(harness.origin + '/');
      await showLanguage(page, language);
      await page.getByRole('heading', { name: HEADINGS[language].welcome }).waitFor();
      await page.locator('.provider-button').nth(6).waitFor();
      await checkEachTheme(page, `signin-email-${language}`);

      // A provider chosen: the screen waits for the browser.
      await page.locator('.provider-button--naver').click();
      await page.locator('.sign-in__status').waitFor();
      await checkEachTheme(page, `signin-browser-${language}`);

      await page.locator('#sign-in-email').fill('dana@example.com');
      await page.locator('.sign-in__submit').click();
      await page.getByRole('heading', { name: HEADINGS[language].checkEmail }).waitFor();
      await page.locator('.code-field__slot').first().pressSequentially('12');
      await checkEachTheme(page, `signin-code-${language}`);

      // Any code but the one mailed is refused, in the error's colour.
      const mailed = await service.mailboxCode('dana@example.com');
      const wrong = mailed === '123456' ? '120000' : '123456';
      await page.locator('.code-field__slot').nth(2).pressSequentially(wrong.slice(2));
      await page.locator('.sign-in__error').waitFor();
      await checkEachTheme(page, `signin-code-refused-${language}`);
      await page.close();
    });
  }
});
