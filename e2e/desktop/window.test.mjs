import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDesktop, driveApp, waitUntil } from '../lib/desktop.mjs';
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

  test('no frame but the top one has a way to the host', async () => {
    const reach = await app.executeAsync(`
      const frame = document.createElement('iframe');
      document.body.append(frame);
      await new Promise((done) => setTimeout(done, 200));
      const inner = frame.contentWindow;
      const seen = {
        frameHandler: typeof inner.webkit?.messageHandlers?.tessel,
        frameHost: typeof inner.tesselHost,
        pageHandler: typeof window.webkit?.messageHandlers?.tessel,
        pageInvoke: (await window.tesselHost.invoke('app_info')).version,
      };
      frame.remove();
      return seen;
    `);
    // The message handler lives in a script world only the top frame runs a script in.
    assert.deepEqual(reach, {
      frameHandler: 'undefined',
      frameHost: 'undefined',
      pageHandler: 'undefined',
      pageInvoke: '3.6.0',
    });
  });

  test('the geometry is saved as it changes, the normal size kept while maximised', async () => {
    const file = join(desktop.dirs.data, 'app.tessel.desktop.e2e', '.window-state.json');
    const saved = () => (existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')).main : undefined);
    const run = (command, args) =>
      execFileSync(command, args, { env: { ...process.env, ...desktop.env }, encoding: 'utf8' });
    const [window] = run('xdotool', ['search', '--onlyvisible', '--pid', String(app.pid)]).trim().split('\n');
    run('xdotool', ['windowsize', window, '1000', '700']);
    await waitUntil(() => saved()?.width === 1000 && saved()?.height === 700, 'the new size in the file');
    await app.invoke('window_toggle_maximize');
    await waitUntil(() => saved()?.maximized === true, 'the maximised state in the file');
    assert.equal(saved().width, 1000);
    assert.equal(saved().height, 700);
    await app.invoke('window_toggle_maximize');
    await waitUntil(() => saved()?.maximized === false, 'the restored state in the file');
    assert.deepEqual([saved().width, saved().height], [1000, 700]);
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
