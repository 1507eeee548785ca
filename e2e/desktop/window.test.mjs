import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';
import { startDesktop, driveApp } from '../lib/desktop.mjs';
import { binaries } from '../lib/paths.mjs';

describe('the real app in the real web view', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop({ windowManager: true });
    app = await driveApp(desktop, binaries.tesselE2e);
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('shows the client from its own scheme with the real bridge', async () => {
    await app.waitFor(
      "return [...document.querySelectorAll('h1')].some((h) => h.textContent === 'Welcome to Tessel')",
    );
    assert.equal(await app.url(), 'tessel-app://app/');
    const info = await app.invoke('app_info');
    assert.deepEqual(info.ok, {
      version: '3.6.0',
      apiUrl: 'http://127.0.0.1:47821',
      webUrl: 'http://127.0.0.1:47821',
      e2e: true,
    });
    assert.equal((await app.invoke('open_external', { url: 'ftp://example.org' })).error, 'refused');
    await app.painted();
    await desktop.screenshot('desktop-sign-in');
  });

  test('the page cannot reach a file or run inline script', async () => {
    const blocked = await app.executeAsync(`
      const tag = document.createElement('script');
      tag.textContent = 'window.__inline = true';
      document.head.append(tag);
      let file = 'read';
      try { await fetch('file:///etc/passwd'); } catch { file = 'blocked'; }
      return { inline: window.__inline === true, file };
    `);
    assert.deepEqual(blocked, { inline: false, file: 'blocked' });
  });

  test('the window carries the app icon for the task switcher and panels', () => {
    const run = (command, args) =>
      execFileSync(command, args, { env: { ...process.env, ...desktop.env }, encoding: 'utf8' });
    const windows = run('xdotool', ['search', '--pid', String(app.pid)]).trim().split('\n');
    // Width and height, the first two numbers of the property.
    const icons = windows.map((id) =>
      run('xprop', ['-id', id, '-f', '_NET_WM_ICON', '32c', '=$0,$1\n', '_NET_WM_ICON']),
    );
    assert.ok(
      icons.some((text) => /^_NET_WM_ICON\(CARDINAL\)=\d+,\d+$/m.test(text)),
      icons.join('\n'),
    );
  });

  test('window buttons act on the real window', async () => {
    assert.equal((await app.invoke('window_is_maximized')).ok, false);
    await app.invoke('window_toggle_maximize');
    await app.waitFor(
      "return window.tesselHost.invoke('window_is_maximized')",
    );
    await app.invoke('window_toggle_maximize');
  });
});
