import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { chmodSync, copyFileSync, existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { driveApp, startDesktop } from '../lib/desktop.mjs';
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
