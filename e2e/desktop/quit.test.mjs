import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { driveApp, embeddedIcon, signInApp, startDesktop } from '../lib/desktop.mjs';
import { binaries } from '../lib/paths.mjs';
import { runProcess } from '../lib/processes.mjs';
import { startService } from '../lib/service.mjs';

const ANN = 'ann@example.com';
// Where the e2e build's compiled-in configuration has the service.
const SERVICE_PORT = 47821;

/** Quitting the real app while a delete is still held back: it goes out before the app ends. */
describe('quitting with a held delete', () => {
  let desktop;
  let service;
  let app;
  let token;

  const run = async (command, args) => {
    const done = await runProcess(command, args, { env: desktop.env });
    assert.equal(done.code, 0, `${command} ${args.join(' ')}: ${done.output}`);
    return done.output;
  };
  const trash = async () => {
    const answer = await service.request('GET', '/api/tessel/drops?deleted=1', { token });
    return (await answer.json()).drops.map((drop) => drop.title);
  };

  before(async () => {
    desktop = await startDesktop({ keyring: true, windowManager: true, tray: 'xembed' });
    service = await startService({ port: SERVICE_PORT });
    const seeded = await service.request('POST', '/__test/seed', {
      body: {
        users: [{ email: ANN, name: 'Ann' }],
        workspaces: [
          {
            personalOf: ANN,
            active: true,
            drops: [
              { title: 'Keep me', url: 'https://example.com/keep', savedAt: '2025-01-01T00:00:00Z' },
              { title: 'Delete me', url: 'https://example.com/gone', savedAt: '2025-01-02T00:00:00Z' },
            ],
          },
        ],
      },
    });
    assert.equal(seeded.status, 200);
    const account = await service.signIn(ANN);
    token = account.token;
    app = await driveApp(desktop, binaries.tesselE2e);
    await signInApp(app, account);
    await app.waitFor("return document.querySelectorAll('[role=\"listitem\"][data-drop-id]').length === 2", 30000);
  });
  after(async () => {
    await app?.close();
    await service?.remove();
    await desktop?.stop();
  });

  test('Quit in the tray menu sends the held delete, and the stand-in sees it', async () => {
    const [window] = (await run('xdotool', ['search', '--onlyvisible', '--pid', String(app.pid)]))
      .trim()
      .split('\n');
    await run('xdotool', ['windowactivate', '--sync', window]);
    await app.execute("document.querySelector('.list-area__scroll').focus()");
    await run('xdotool', ['key', '--clearmodifiers', 'j']);
    await app.waitFor(
      "return document.querySelector('[role=\"listitem\"][aria-current=\"true\"]')?.textContent.includes('Delete me')",
    );
    await run('xdotool', ['key', '--clearmodifiers', 'Delete']);
    await app.waitFor("return document.querySelectorAll('[role=\"listitem\"][data-drop-id]').length === 1");
    assert.deepEqual(await trash(), [], 'the delete is still held back');

    // Well within the 8 s hold: the tray's Quit (its menu's last item).
    const icon = await embeddedIcon(desktop);
    const quitAsked = Date.now();
    await run('xdotool', ['mousemove', `${icon.x}`, `${icon.y}`, 'click', '3']);
    await new Promise((resolve) => setTimeout(resolve, 500));
    await run('xdotool', ['key', 'Up', 'Return']);
    await app.waitForExit();
    assert.ok(Date.now() - quitAsked < 8000, 'the app ended before the hold would have');
    assert.deepEqual(await trash(), ['Delete me']);
  });
});
