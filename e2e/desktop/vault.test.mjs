import assert from 'node:assert/strict';
import { readFileSync, readdirSync, realpathSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { driveApp, startDesktop } from '../lib/desktop.mjs';
import { binaries } from '../lib/paths.mjs';

const accounts = [
  { userId: 'u_Ada-1', email: 'ada@example.org', name: 'Ada', image: null },
  { userId: 'u_Grace-2', email: 'grace@example.org', name: '그레이스', image: 'https://example.org/grace.png' },
];

// With a stored session the client goes on to restore it, so what it shows varies: the bridge is
// what these tests need.
async function startApp(desktop) {
  const app = await driveApp(desktop, binaries.tesselE2e);
  await app.waitFor("return document.readyState === 'complete' && window.tesselHost !== undefined");
  return app;
}

describe('the vault on GNOME Keyring', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop({ keyring: true });
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('the session, an account token and the accounts index outlive the app', async () => {
    app = await startApp(desktop);
    assert.deepEqual(await app.invoke('session_set', { token: ' session token ' }), { ok: null });
    assert.deepEqual(await app.invoke('account_token_set', { userId: 'u_Grace-2', token: 'grace-token' }), { ok: null });
    assert.deepEqual(await app.invoke('accounts_index_set', { accounts }), { ok: null });
    await app.close();

    app = await startApp(desktop);
    assert.deepEqual(await app.invoke('session_get'), { ok: ' session token ' });
    assert.deepEqual(await app.invoke('account_token_get', { userId: 'u_Grace-2' }), { ok: 'grace-token' });
    assert.deepEqual(await app.invoke('accounts_index_get'), { ok: accounts });
  });
});

/** The desktop's own keyring daemon: the process of that program that carries its runtime folder. */
function keyringOf(desktop) {
  const marker = `XDG_RUNTIME_DIR=${desktop.dirs.runtime}\0`;
  const pid = readdirSync('/proc').filter((name) => /^\d+$/.test(name)).map(Number).find((candidate) => {
    try {
      return realpathSync(`/proc/${candidate}/exe`).endsWith('/gnome-keyring-daemon') &&
        readFileSync(`/proc/${candidate}/environ`, 'utf8').includes(marker);
    } catch {
      return false;
    }
  });
  assert.ok(pid, 'the desktop runs a keyring');
  return pid;
}

describe('a keyring that does not answer', () => {
  let desktop;
  let app;
  let keyring;

  before(async () => {
    desktop = await startDesktop({ keyring: true });
    app = await startApp(desktop);
    keyring = keyringOf(desktop);
  });
  after(async () => {
    if (keyring) process.kill(keyring, 'SIGCONT');
    await app?.close();
    await desktop?.stop();
  });

  test('holds up nothing but the vault call: other commands answer meanwhile', async () => {
    // As while an unlock prompt waits for the user.
    process.kill(keyring, 'SIGSTOP');
    const first = await app.executeAsync(`
      const vault = window.tesselHost.invoke('session_get').then(() => 'the vault', () => 'the vault');
      const other = window.tesselHost.invoke('app_info').then(() => 'app_info');
      return await Promise.race([vault, other]);
    `);
    assert.equal(first, 'app_info');
    process.kill(keyring, 'SIGCONT');
    assert.deepEqual(await app.invoke('session_get'), { ok: null });
  });
});

describe('a keyring item that is not text', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop({ keyring: true });
    // Any program of the user can put such an item under the app's names.
    const planted = await desktop.run('secret-tool', ['store', '--label=planted', 'xdg:schema', 'app.tessel.Credential',
      'service', 'app.tessel.desktop.e2e', 'entry', 'session']);
    const exited = new Promise((resolve) => planted.child.once('exit', resolve));
    planted.child.stdin.end(Buffer.from([0xff, 0xfe, 0x80]));
    assert.equal(await exited, 0, planted.output());
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('reads as no session: the app starts signed out and stays up', async () => {
    app = await startApp(desktop);
    await app.waitFor("return document.querySelector('h1') !== null");
    assert.deepEqual(await app.invoke('session_get'), { ok: null });
    assert.deepEqual(await app.invoke('session_set', { token: 'fresh' }), { ok: null });
    assert.deepEqual(await app.invoke('session_get'), { ok: 'fresh' });
  });
});

describe('the vault with the session bus address pointing nowhere', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop({ bus: false });
    app = await startApp(desktop);
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('every vault command fails with a vault: message while the page goes on', async () => {
    const calls = [
      ['session_get', {}],
      ['session_set', { token: 'token' }],
      ['session_clear', {}],
      ['account_token_get', { userId: 'u_Ada-1' }],
      ['account_token_set', { userId: 'u_Ada-1', token: 'token' }],
      ['account_token_clear', { userId: 'u_Ada-1' }],
      ['accounts_index_get', {}],
      ['accounts_index_set', { accounts }],
      ['accounts_index_set', { accounts: [] }],
    ];
    for (const [command, args] of calls) {
      const answer = await app.invoke(command, args);
      assert.match(String(answer.error), /^vault: \S/, `${command} ${JSON.stringify(args)}: ${JSON.stringify(answer)}`);
    }
    // The client itself still starts, signed out.
    await app.waitFor("return document.querySelector('h1') !== null");
  });
});
