import { launchBrowser, screenshot } from './browser.mjs';
import { startHarness } from './harness.mjs';
import { startService } from './service.mjs';
import { storeAccounts } from './signedIn.mjs';

/**
 * A harness with `email` signed in on the service, as the app would hold the account, and the
 * drops the service lists for it.
 */
export async function signedInHarness(service, email) {
  const account = await service.signIn(email);
  const listed = await service.request('GET', '/api/tessel/drops', { token: account.token });
  const { drops } = await listed.json();
  const harness = await startHarness({ apiUrl: service.origin, webUrl: service.origin });
  await storeAccounts(harness, [{ user: account.user, token: account.token }]);
  return { account, drops, harness };
}

/**
 * Opens the harness's library in Debian's Chromium and waits for its first rows. One browser at
 * a time, since the machine is small: opening another closes the one before.
 */
export function libraryOpener(harness, name) {
  let browser;
  return {
    async open({ path = '/', ...options } = {}) {
      await browser?.close();
      browser = await launchBrowser(options);
      const page = await browser.newPage();
      await page.goto(harness.origin + path);
      try {
        await page.locator('[role="listitem"][data-drop-id]').first().waitFor({ timeout: 20000 });
      } catch (error) {
        await screenshot(page, `${name}-failed-to-open`);
        throw error;
      }
      return page;
    },
    close: () => browser?.close(),
  };
}

/**
 * A stand-in laid with `scenario`, `email` signed in on a harness, and an opener of its library;
 * `prepare(service)` runs on the service before the harness starts, and `stop` ends them all.
 */
export async function seededLibrary(scenario, email, name, prepare = async () => undefined) {
  const service = await startService();
  const seeded = await service.request('POST', '/__test/seed', { body: scenario });
  if (seeded.status !== 200) throw new Error(`seeding answered ${seeded.status}`);
  await prepare(service);
  const { account, drops, harness } = await signedInHarness(service, email);
  const opener = libraryOpener(harness, name);
  return {
    service,
    account,
    drops,
    harness,
    opener,
    async stop() {
      await opener.close();
      await harness.stop();
      await service.remove();
    },
  };
}

/** The same with the demo data, signed in as the demo account. */
export const demoLibrary = (name, prepare) =>
  seededLibrary({ demo: true }, 'demo@tessel.local', name, prepare);
