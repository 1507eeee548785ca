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

// Sends one frame (hex) to the hand-over socket and prints the running copy's answer in hex: '01'
// when it took the arguments, '' (or a broken pipe) when it closed without taking them.
const sendFrame = `
const net = require('node:net');
const socket = net.connect(process.argv[1], () => socket.end(Buffer.from(process.argv[2], 'hex')));
let answer = Buffer.alloc(0);
socket.on('data', (chunk) => (answer = Buffer.concat([answer, chunk])));
socket.on('close', () => console.log(answer.toString('hex')));
socket.on('error', (error) => console.log(error.code));
`;

/** A frame of the hand-over protocol: the payload's length (4 bytes, big-endian), then the payload. */
function frame(payload, length = Buffer.byteLength(payload)) {
  const header = Buffer.alloc(4);
  header.writeUInt32BE(length);
  return Buffer.concat([header, Buffer.from(payload)]).toString('hex');
}

const refusedAnswer = /^(|EPIPE|ECONNRESET)$/;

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
    const sent = await runProcess('node', ['-e', sendFrame, join(folder, 'instance.sock'), frame('tessel://from/this-user\0')]);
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
      'node', '-e', sendFrame, join(folder, 'instance.sock'), frame('tessel://from/another-user\0'),
    ]);
    assert.match(refused.output.trim(), refusedAnswer);
    const second = await runProcess(binaries.tesselE2e, ['tessel://from/this-user-again'], { env: desktop.env });
    assert.equal(second.code, 0, second.output);
    assert.equal(await received, 'tessel://from/this-user-again');
  });

  test('drops frames that are too long, cut short or not ended by a NUL, and takes the next good one', async () => {
    const received = app.nextEvent('deep-link');
    for (const bad of [frame('', 2 ** 21), frame('tessel://cut', 40), frame('tessel://no-end')]) {
      const sent = await runProcess('node', ['-e', sendFrame, join(folder, 'instance.sock'), bad]);
      assert.match(sent.output.trim(), refusedAnswer, bad);
    }
    const second = await runProcess(binaries.tesselE2e, ['tessel://after-bad-frames'], { env: desktop.env });
    assert.equal(second.code, 0, second.output);
    assert.equal(await received, 'tessel://after-bad-frames');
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
