// Without a session bus, copies of the app meet at a lock and a socket in a folder of the user's
// runtime directory. Only the same user may hand links over there.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { chownSync, existsSync, mkdirSync, statSync, symlinkSync } from 'node:fs';
import { join } from 'node:path';
import { driveApp, startDesktop, waitUntil } from '../lib/desktop.mjs';
import { binaries } from '../lib/paths.mjs';
import { runProcess } from '../lib/processes.mjs';

const identifier = 'app.tessel.desktop.e2e';
const nobody = 65534;

// Speaks the hand-over protocol: a 4-byte big-endian length, then each argument ended by a NUL;
// prints the running copy's answer in hex ('' when it closed without one).
const handOver = `
const net = require('node:net');
const payload = Buffer.from(process.argv[2] + '\\0');
const header = Buffer.alloc(4);
header.writeUInt32BE(payload.length);
const socket = net.connect(process.argv[1], () => socket.end(Buffer.concat([header, payload])));
let answer = Buffer.alloc(0);
socket.on('data', (chunk) => (answer = Buffer.concat([answer, chunk])));
socket.on('close', () => console.log(answer.toString('hex')));
socket.on('error', (error) => console.log(error.code));
`;

describe('the hand-over socket without a session bus', () => {
  let desktop;
  let app;
  let folder;

  before(async () => {
    desktop = await startDesktop({ bus: false, windowManager: true });
    app = await driveApp(desktop, binaries.tesselE2e);
    await app.waitFor("return document.querySelector('h1') !== null");
    await app.invoke('take_pending_deep_link');
    folder = join(desktop.dirs.runtime, identifier);
  });
  after(async () => {
    await app?.close();
    await desktop?.stop();
  });

  test('lives in a folder only the user can enter', () => {
    assert.equal(statSync(folder).mode & 0o777, 0o700);
    assert.equal(statSync(join(folder, 'instance.sock')).mode & 0o777, 0o600);
  });

  test('takes a link from the same user', async () => {
    const received = app.nextEvent('deep-link');
    const sent = await runProcess('node', ['-e', handOver, join(folder, 'instance.sock'), 'tessel://from/this-user']);
    assert.equal(sent.output.trim(), '01');
    assert.equal(await received, 'tessel://from/this-user');
  });

  test('refuses another user even past the folder', { skip: process.getuid() !== 0 && 'needs root to act as another user' }, async () => {
    // Another user who can pass the folder's permissions (as an administrator could) still meets the
    // check of the peer's credentials: the link is not taken, and the next good one comes first.
    const received = app.nextEvent('deep-link');
    const refused = await runProcess('setpriv', [
      `--reuid=${nobody}`, `--regid=${nobody}`, '--clear-groups',
      '--inh-caps=+dac_override', '--ambient-caps=+dac_override',
      'node', '-e', handOver, join(folder, 'instance.sock'), 'tessel://from/another-user',
    ]);
    // Closed without the answer byte; the client may see that as a broken pipe.
    assert.match(refused.output.trim(), /^(|EPIPE|ECONNRESET)$/);
    const second = await runProcess(binaries.tesselE2e, ['tessel://from/this-user-again'], { env: desktop.env });
    assert.equal(second.code, 0, second.output);
    assert.equal(await received, 'tessel://from/this-user-again');
  });
});

describe('a runtime folder that is not private', () => {
  let desktop;

  before(async () => {
    desktop = await startDesktop({ bus: false });
  });
  after(async () => {
    await desktop?.stop();
  });

  const cases = [
    {
      name: "another user's folder is not used",
      prepare: (folder) => {
        mkdirSync(folder, { mode: 0o700 });
        chownSync(folder, nobody, nobody);
      },
      warning: /single instance: .* belongs to another user/,
      skip: process.getuid() !== 0 && 'needs root to give a folder away',
    },
    {
      name: 'a link in its place is not followed',
      prepare: (folder, runtime) => {
        mkdirSync(join(runtime, 'elsewhere'), { mode: 0o700 });
        symlinkSync(join(runtime, 'elsewhere'), folder);
      },
      warning: /single instance: .* is not a folder/,
    },
  ];
  for (const { name, prepare, warning, skip } of cases) {
    test(`${name}: the copy runs on its own and says why`, { skip }, async () => {
      const runtime = join(desktop.home, `runtime-${cases.findIndex((c) => c.name === name)}`);
      mkdirSync(runtime, { mode: 0o700 });
      prepare(join(runtime, identifier), runtime);
      const copy = await desktop.run(binaries.tesselE2e, [], { XDG_RUNTIME_DIR: runtime });
      await waitUntil(() => warning.test(copy.output()), `the warning ${warning}`);
      await copy.stop();
      assert.equal(existsSync(join(runtime, 'elsewhere', 'instance.lock')), false);
    });
  }

  test('an own folder that others could enter is made private', async () => {
    const runtime = join(desktop.home, 'runtime-open');
    mkdirSync(join(runtime, identifier), { recursive: true, mode: 0o755 });
    const copy = await desktop.run(binaries.tesselE2e, [], { XDG_RUNTIME_DIR: runtime });
    const socket = join(runtime, identifier, 'instance.sock');
    await waitUntil(() => existsSync(socket), 'the copy to listen');
    await copy.stop();
    assert.equal(statSync(join(runtime, identifier)).mode & 0o777, 0o700);
  });
});
