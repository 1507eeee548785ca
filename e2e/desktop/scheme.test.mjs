import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { chmodSync, copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { driveApp, startDesktop, waitUntil } from '../lib/desktop.mjs';
import { binaries } from '../lib/paths.mjs';
import { runProcess } from '../lib/processes.mjs';

describe('a shipped build registers the tessel scheme', () => {
  let desktop;
  let app;
  let program;

  before(async () => {
    desktop = await startDesktop({ windowManager: true });
    // A folder name with the characters the Exec key must quote or escape, so that the system's own
    // launcher shows whether the entry names this program exactly. (GIO cannot load an entry whose
    // program path holds a %: it looks the program up before it undoes the %% escape.)
    const folder = join(desktop.home, 'Tessel "beta" $HOME `id` \\ folder');
    mkdirSync(folder);
    program = join(folder, 'tessel');
    copyFileSync(binaries.tesselLocal, program);
    chmodSync(program, 0o755);
    app = await driveApp(desktop, program);
    await app.waitFor("return document.querySelector('h1') !== null");
    await app.invoke('take_pending_deep_link');
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('its handler entry is written under the XDG data folder and made the default', async () => {
    const entry = readFileSync(join(desktop.dirs.data, 'applications', 'app.tessel.desktop.local.desktop'), 'utf8');
    assert.match(entry, /^MimeType=x-scheme-handler\/tessel;$/m);
    assert.match(entry, /^Exec=.* %u$/m);
    const mime = await runProcess('gio', ['mime', 'x-scheme-handler/tessel'], { env: desktop.env });
    assert.match(mime.output, /Default application for .x-scheme-handler\/tessel.: app\.tessel\.desktop\.local\.desktop/);
  });

  test('the desktop then opens a tessel:// link with this very program, which hands it to the running client', async () => {
    const received = app.nextEvent('deep-link');
    const opened = await runProcess('gio', ['open', 'tessel://auth/callback?token=through-the-desktop'], { env: desktop.env });
    assert.equal(opened.code, 0, opened.output);
    assert.equal(await received, 'tessel://auth/callback?token=through-the-desktop');
  });
});

describe('an e2e build', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop();
    app = await driveApp(desktop, binaries.tesselE2e);
    await app.waitFor("return document.querySelector('h1') !== null");
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test("leaves the desktop's scheme handlers alone", async () => {
    assert.equal((await app.invoke('app_info')).ok.e2e, true);
    assert.equal(existsSync(join(desktop.dirs.data, 'applications')), false);
    assert.equal(existsSync(join(desktop.dirs.config, 'mimeapps.list')), false);
  });
});

describe("links outside the app open with the desktop's default handler", () => {
  let desktop;
  let app;
  let opened;

  before(async () => {
    desktop = await startDesktop();
    // A stand-in browser and mail program that only note the address they were given.
    opened = join(desktop.home, 'opened.txt');
    const handler = join(desktop.home, 'note-address');
    writeFileSync(handler, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`, { mode: 0o755 });
    const applications = join(desktop.dirs.data, 'applications');
    mkdirSync(applications, { recursive: true });
    writeFileSync(join(applications, 'note-address.desktop'),
      `[Desktop Entry]\nType=Application\nName=Note address\nExec=${handler} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\n`);
    for (const scheme of ['https', 'mailto']) {
      const set = await runProcess('gio', ['mime', `x-scheme-handler/${scheme}`, 'note-address.desktop'], { env: desktop.env });
      assert.equal(set.code, 0, set.output);
    }
    app = await driveApp(desktop, binaries.tesselE2e);
    await app.waitFor("return document.querySelector('h1') !== null");
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('open_external hands the checked, normalised address to it and answers null', async () => {
    assert.deepEqual(await app.invoke('open_external', { url: '  https://Example.org/a b?q=1  ' }), { ok: null });
    assert.deepEqual(await app.invoke('open_external', { url: 'mailto:team@example.org' }), { ok: null });
    assert.equal((await app.invoke('open_external', { url: 'file:///etc/passwd' })).error, 'refused');
    await waitUntil(() => existsSync(opened) && readFileSync(opened, 'utf8').split('\n').length > 2, 'both addresses');
    assert.deepEqual(readFileSync(opened, 'utf8').split('\n').filter(Boolean).sort(), [
      'https://example.org/a%20b?q=1',
      'mailto:team@example.org',
    ]);
  });
});
