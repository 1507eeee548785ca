import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { busProperty, driveApp, embeddedIcon, startDesktop, waitUntil } from '../lib/desktop.mjs';
import { binaries, repoRoot } from '../lib/paths.mjs';
import { runProcess } from '../lib/processes.mjs';

const identifier = 'app.tessel.desktop.e2e';
const korean = JSON.parse(readFileSync(join(repoRoot, 'client/assets/locales/ko/desktop.json'), 'utf8')).tray;
const koreanItems = [korean.show, korean.checkUpdates, korean.quit];

async function sh(desktop, command, args) {
  const run = await runProcess(command, args, { env: desktop.env });
  assert.equal(run.code, 0, `${command} ${args.join(' ')}: ${run.output}`);
  return run.output;
}

/**
 * Asks for the window to close. When the app exits on it, the script's answer may be lost with the
 * page: what the test checks next (hidden, or exited) is the outcome.
 */
function closeWindow(app) {
  return app.execute("window.tesselHost.invoke('window_close'); return true;").catch(() => undefined);
}

async function hideByClosing(app) {
  await closeWindow(app);
  await app.waitFor("return document.visibilityState === 'hidden'");
}

describe('the tray on an XEmbed system tray', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop({ windowManager: true, tray: 'xembed' });
    app = await driveApp(desktop, binaries.tesselE2e, { env: { LANGUAGE: 'ko' } });
    await app.waitFor("return document.querySelector('h1') !== null");
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('the icon is embedded; close hides the window and a left click brings it back', async () => {
    const icon = await embeddedIcon(desktop);
    await hideByClosing(app);
    await sh(desktop, 'xdotool', ['mousemove', `${icon.x}`, `${icon.y}`, 'click', '1']);
    await app.waitFor("return document.visibilityState === 'visible'");
    assert.doesNotMatch(desktop.log(identifier), /tray icon could not be installed/);
  });

  test("a right click opens the menu in the user's language; its Quit exits with close-to-tray on", async () => {
    const icon = await embeddedIcon(desktop);
    // The page speaks the language the tray speaks.
    assert.equal(await app.execute('return navigator.language'), 'ko');
    await app.waitFor("return document.documentElement.lang === 'ko'");
    await app.painted();
    const menusBefore = (await sh(desktop, 'xdotool', ['search', '--onlyvisible', '--class', 'tessel-e2e'])).split('\n');
    await sh(desktop, 'xdotool', ['mousemove', `${icon.x}`, `${icon.y}`, 'click', '3']);
    await waitUntil(
      async () => (await sh(desktop, 'xdotool', ['search', '--onlyvisible', '--class', 'tessel-e2e'])).split('\n').length > menusBefore.length,
      'the menu to open',
    );
    // The texts are drawn, not readable from outside: the screenshot shows them in Korean.
    await desktop.screenshot('tray-menu-xembed-ko');
    // From an untouched menu, Up selects its last item, Quit.
    await sh(desktop, 'xdotool', ['key', 'Up', 'Return']);
    await app.waitForExit();
  });
});

describe('the tray on a StatusNotifier host', () => {
  let desktop;
  let app;
  let item;

  before(async () => {
    desktop = await startDesktop({ windowManager: true, tray: 'statusnotifier' });
    app = await driveApp(desktop, binaries.tesselE2e, { env: { LANGUAGE: 'ko' } });
    await app.waitFor("return document.querySelector('h1') !== null");
    const watcher = ['org.kde.StatusNotifierWatcher', '/StatusNotifierWatcher', 'org.kde.StatusNotifierWatcher'];
    await waitUntil(async () => /'[^']+'/.test(await busProperty(desktop.env, ...watcher, 'RegisteredStatusNotifierItems')), 'the item to register');
    const [, service] = (await busProperty(desktop.env, ...watcher, 'RegisteredStatusNotifierItems')).match(/'([^']+)'/);
    const itemPath = '/org/ayatana/NotificationItem/main';
    const [, menu] = (await busProperty(desktop.env, service, itemPath, 'org.kde.StatusNotifierItem', 'Menu')).match(/objectpath '([^']+)'/);
    item = { service, menu };
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  /** The menu as the panel reads it: [id, label] of each item. */
  async function menuItems() {
    const layout = await sh(desktop, 'gdbus', ['call', '--session', '--dest', item.service, '--object-path', item.menu,
      '--method', 'com.canonical.dbusmenu.GetLayout', '--', '0', '-1', '[]']);
    return [...layout.matchAll(/<\((\d+), \{[^}]*'label': <'([^']*)'>/g)].map(([, id, label]) => [id, label]);
  }

  function choose(id) {
    return sh(desktop, 'gdbus', ['call', '--session', '--dest', item.service, '--object-path', item.menu,
      '--method', 'com.canonical.dbusmenu.Event', '--', id, 'clicked', '<int32 0>', '0']);
  }

  test("the panel's menu holds Open, Check for updates and Quit in the user's language; Open brings the window back", async () => {
    const items = await menuItems();
    assert.deepEqual(items.map(([, label]) => label), koreanItems);
    await hideByClosing(app);
    await desktop.screenshot('tray-statusnotifier-hidden');
    await choose(items[0][0]);
    await app.waitFor("return document.visibilityState === 'visible'");
  });

  test('a left click on the icon in the panel brings the window back', async () => {
    await hideByClosing(app);
    // The panel lays its icons out from the top left corner; a left click calls the item's Activate.
    await sh(desktop, 'xdotool', ['mousemove', '12', '12', 'click', '1']);
    await app.waitFor("return document.visibilityState === 'visible'");
  });

  test('once the panel goes away, close exits instead of hiding the window where nothing could bring it back', async () => {
    await desktop.stopTray();
    await closeWindow(app);
    await app.waitForExit();
  });
});

describe('an XEmbed tray that goes away', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop({ windowManager: true, tray: 'xembed' });
    app = await driveApp(desktop, binaries.tesselE2e);
    await app.waitFor("return document.querySelector('h1') !== null");
    await embeddedIcon(desktop);
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('takes the icon with it, and close then exits', async () => {
    await desktop.stopTray();
    await closeWindow(app);
    await app.waitForExit();
  });
});

describe('without a tray host', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop({ windowManager: true });
    app = await driveApp(desktop, binaries.tesselE2e);
    await app.waitFor("return document.querySelector('h1') !== null");
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('start-up warns that there is no tray and goes on; close exits', async () => {
    assert.match(desktop.log(identifier), /\[warning\] \[desktop_lib\] the tray icon could not be installed: /);
    await closeWindow(app);
    await app.waitForExit();
  });
});
