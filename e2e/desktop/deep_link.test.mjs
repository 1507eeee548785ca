import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { driveApp, startDesktop, waitUntil } from '../lib/desktop.mjs';
import { binaries } from '../lib/paths.mjs';
import { runProcess } from '../lib/processes.mjs';

const identifier = 'app.tessel.desktop.e2e';

/** Starts another copy of the app with `args`, as the desktop does for a link; answers its exit. */
function secondCopy(desktop, args) {
  return runProcess(binaries.tesselE2e, args, { env: desktop.env, timeoutMs: 20000 });
}

for (const bus of [true, false]) {
  describe(`a second copy hands its links to the running one (${bus ? 'session bus' : 'no session bus'})`, () => {
    let desktop;
    let app;

    before(async () => {
      desktop = await startDesktop({ bus, windowManager: true });
      if (!bus) {
        // A copy that was killed leaves its lock and socket behind; the next copy must not trip on them.
        const killed = await desktop.run(binaries.tesselE2e);
        const socket = join(desktop.dirs.runtime, identifier, 'instance.sock');
        await waitUntil(() => existsSync(socket), 'the first copy to listen');
        await killed.stop('SIGKILL');
      }
      app = await driveApp(desktop, binaries.tesselE2e);
      await app.waitFor("return document.querySelector('h1') !== null");
      // The page has asked for links, as the client does when it starts: from now on they are events.
      assert.equal((await app.invoke('take_pending_deep_link')).ok, null);
    });
    after(async () => {
      await app?.close();
      await desktop?.stop();
    });

    test('the link reaches the client trimmed and normalised, the window comes forward, the copy exits', async () => {
      await app.invoke('window_minimize');
      await app.waitFor("return document.visibilityState === 'hidden'");
      const received = app.nextEvent('deep-link');
      const second = await secondCopy(desktop, ['  tessel://auth/callback?token=abc  ']);
      assert.equal(second.code, 0, second.output);
      assert.equal(await received, 'tessel://auth/callback?token=abc');
      await app.waitFor("return document.visibilityState === 'visible'");
      // Delivered as an event, so nothing is left waiting.
      assert.equal((await app.invoke('take_pending_deep_link')).ok, null);
    });

    test('links that are not tessel:// are dropped with a warning and the next good one still arrives', async () => {
      const received = app.nextEvent('deep-link');
      const second = await secondCopy(desktop, [
        'https://example.org/',
        `tessel://auth/${'a'.repeat(5000)}`,
        'tessel://auth/after-the-bad-ones',
      ]);
      assert.equal(second.code, 0, second.output);
      assert.equal(await received, 'tessel://auth/after-the-bad-ones');
      const warnings = desktop.log(identifier).match(/\[desktop_lib::deep_link\] ignored a link that is not tessel:\/\//g);
      assert.equal(warnings?.length, 2);
    });

    test('a second copy without a link only brings the window forward', async () => {
      await app.invoke('window_minimize');
      await app.waitFor("return document.visibilityState === 'hidden'");
      const second = await secondCopy(desktop, []);
      assert.equal(second.code, 0, second.output);
      await app.waitFor("return document.visibilityState === 'visible'");
    });
  });
}

describe('a link the app is started with', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop({ windowManager: true });
    app = await driveApp(desktop, binaries.tesselE2e, { args: ['  tessel://signin?token=started-with-1234  '] });
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('waits for the client, which takes it as it loads', async () => {
    // The client redeems a sign-in link at once; with no service to answer, the sign-in screen
    // shows why it failed. Without the link it would have nothing to say.
    await app.waitFor("return document.querySelector('[role=alert]') !== null", 20000);
    assert.equal((await app.invoke('take_pending_deep_link')).ok, null);
  });
});
