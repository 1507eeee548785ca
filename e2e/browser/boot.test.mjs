import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, screenshot } from '../lib/browser.mjs';
import { startHarness } from '../lib/harness.mjs';

describe('client boot over the host bridge', () => {
  let harness;
  let browser;

  before(async () => {
    harness = await startHarness();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await harness?.stop();
  });

  test('boots, asks the host for app_info and shows the sign-in screen', async () => {
    const page = await browser.newPage();
    await page.goto(harness.origin + '/');
    await page.getByRole('heading', { name: 'Welcome to Tessel' }).waitFor();
    const invocations = await page.evaluate(() => window.__tesselInvocations);
    const appInfo = invocations.find((call) => call.command === 'app_info');
    assert.ok(appInfo, 'the client asked for app_info');
    assert.equal(appInfo.result.e2e, true);
    assert.equal(appInfo.result.version, '3.6.0');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    await screenshot(page, 'boot-sign-in');
    await page.close();
  });

  test('a click on an outside link opens the browser and leaves the page where it is', async () => {
    const page = await browser.newPage();
    await page.goto(harness.origin + '/');
    await page.getByRole('heading', { name: 'Welcome to Tessel' }).waitFor();
    await page.evaluate(() => {
      const link = document.createElement('a');
      link.href = 'https://example.org/read?x=1';
      link.textContent = 'outside';
      document.body.append(link);
    });
    await page.getByText('outside').click();
    await assertEventually(async () =>
      (await harness.opened()).includes('https://example.org/read?x=1'),
    );
    assert.equal(new URL(page.url()).origin, harness.origin);
    await page.close();
  });

  test('window.open opens the browser with the URL resolved against the page', async () => {
    const page = await browser.newPage();
    await page.goto(harness.origin + '/');
    await page.getByRole('heading', { name: 'Welcome to Tessel' }).waitFor();
    const result = await page.evaluate(() => window.open('/help?topic=a') === null);
    assert.equal(result, true);
    await assertEventually(async () =>
      (await harness.opened()).includes(`${harness.origin}/help?topic=a`),
    );
    await page.close();
  });

  test('a deep link that arrived before the page asked is delivered exactly once', async () => {
    await harness.pageLoad();
    await harness.deliverDeepLinks(['  tessel://signin?token=early-token-123  ']);
    const page = await browser.newPage();
    await page.goto(harness.origin + '/');
    await page.getByRole('heading', { name: 'Welcome to Tessel' }).waitFor();
    await assertEventually(() =>
      page.evaluate(() =>
        window.__tesselInvocations.some((call) => call.command === 'take_pending_deep_link'),
      ),
    );
    const takes = await page.evaluate(() =>
      window.__tesselInvocations.filter((call) => call.command === 'take_pending_deep_link'),
    );
    assert.equal(takes.length, 1);
    assert.equal(takes[0].result, 'tessel://signin?token=early-token-123');
    // The page is now ready: the next link comes as an event, and the pending one is gone.
    assert.equal((await harness.invoke('take_pending_deep_link')).ok, null);
    await page.close();
  });
});

async function assertEventually(check, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail('the condition did not come true in time');
}
