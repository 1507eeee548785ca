import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { resolve } from 'node:path';
import { driveApp, startDesktop, waitUntil } from '../lib/desktop.mjs';
import { binaries, buildDir } from '../lib/paths.mjs';
import { runProcess } from '../lib/processes.mjs';

const identifier = 'app.tessel.desktop.e2e';
const grabShortcut = resolve(buildDir, 'host/grab-shortcut');

async function pressShortcut(desktop) {
  const pressed = await runProcess('xdotool', ['key', 'ctrl+shift+space'], { env: desktop.env });
  assert.equal(pressed.code, 0, pressed.output);
}

describe('Ctrl+Shift+Space', () => {
  let desktop;
  let app;

  before(async () => {
    // The tray lets the window hide on close.
    desktop = await startDesktop({ windowManager: true, tray: true });
    app = await driveApp(desktop, binaries.tesselE2e);
    await app.waitFor("return document.querySelector('h1') !== null");
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('brings a hidden window forward from anywhere', async () => {
    await app.invoke('window_close');
    await app.waitFor("return document.visibilityState === 'hidden'");
    await pressShortcut(desktop);
    await app.waitFor("return document.visibilityState === 'visible'");
    assert.doesNotMatch(desktop.log(identifier), /global shortcut/);
  });

  test('brings a minimised window forward', async () => {
    await app.invoke('window_minimize');
    await app.waitFor("return document.visibilityState === 'hidden'");
    await pressShortcut(desktop);
    await app.waitFor("return document.visibilityState === 'visible'");
  });
});

describe('Ctrl+Shift+Space held by another program', () => {
  let desktop;
  let holder;
  let app;

  before(async () => {
    desktop = await startDesktop({ windowManager: true });
    holder = await desktop.run(grabShortcut);
    await waitUntil(() => {
      if (holder.child.exitCode !== null) throw new Error(`grab-shortcut: ${holder.output()}`);
      return /grabbed/.test(holder.output());
    }, 'the other program to hold the shortcut');
    app = await driveApp(desktop, binaries.tesselE2e);
  });
  after(async () => {
    await app?.close();
    holder?.child.stdin.end();
    await holder?.stop();
    await desktop?.stop();
  });

  test('start-up logs the warning and goes on', async () => {
    await app.waitFor("return document.querySelector('h1') !== null");
    assert.match(
      desktop.log(identifier),
      /\[warning\] \[desktop_lib::shortcut\] the global shortcut is taken or unavailable: \S/,
    );
    assert.deepEqual((await app.invoke('take_pending_deep_link')).ok, null);
  });
});
