import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, existsSync, realpathSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { artifactsDir } from './paths.mjs';
import { freePort, startProcess, tempDir } from './processes.mjs';

function waitForLine(child, pattern, timeoutMs = 10000) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`timed out waiting for ${pattern}: ${text}`)), timeoutMs);
    child.stdout.on('data', (chunk) => {
      text += chunk.toString();
      const match = text.match(pattern);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    });
  });
}

function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 3000);
  return exited.finally(() => clearTimeout(timer));
}

/**
 * A private desktop for one test: its own X server, session bus, home folders and, on request,
 * an unlocked keyring, a window manager and a system tray. Nothing of the user's is touched and
 * nothing can wait for D-Bus autolaunch.
 *
 * `tray`: true or 'xembed' runs an XEmbed system tray (trayer); 'statusnotifier' runs a
 * StatusNotifier watcher and host (gtk-sni-tray-standalone), which needs the bus.
 */
export async function startDesktop({ bus = true, keyring = false, windowManager = false, tray = false } = {}) {
  const home = tempDir('tessel-desktop-');
  const dirs = Object.fromEntries(
    ['data', 'config', 'cache', 'runtime'].map((name) => {
      const path = join(home.path, name);
      mkdirSync(path, { recursive: true, mode: 0o700 });
      return [name, path];
    }),
  );
  const env = {
    HOME: home.path,
    XDG_DATA_HOME: dirs.data,
    XDG_CONFIG_HOME: dirs.config,
    XDG_CACHE_HOME: dirs.cache,
    XDG_RUNTIME_DIR: dirs.runtime,
    DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(home.path, 'no-bus')}`,
    NO_AT_BRIDGE: '1',
    GTK_A11Y: 'none',
  };
  const children = [];
  const stopAll = async () => {
    for (const child of children.reverse()) await stop(child);
    await endSessionProcesses(dirs.runtime);
    rmSync(home.path, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  const spawnIn = (command, args) => {
    const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'pipe'] });
    children.push(child);
    // Drained, so that a chatty program never blocks on a full pipe; the tail is kept for errors.
    let recent = '';
    const keep = (chunk) => (recent = (recent + chunk).slice(-4000));
    child.stdout.on('data', keep);
    child.stderr.on('data', keep);
    child.recentOutput = () => recent;
    return child;
  };
  /** Waits for what `child` should bring about; a failure tells what it printed. */
  const awaitFrom = (child, promise) =>
    promise.catch((error) => {
      throw new Error(`${error.message}; ${child.spawnfile} printed:\n${child.recentOutput()}`);
    });

  let trayHost;
  try {
    const xvfb = spawnIn('Xvfb', ['-displayfd', '1', '-screen', '0', '1400x900x24', '-nolisten', 'tcp']);
    const [, display] = await waitForLine(xvfb, /^(\d+)\s*$/m);
    env.DISPLAY = `:${display}`;
    if (bus) {
      const daemon = spawnIn('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1']);
      const [address] = await waitForLine(daemon, /unix:[^\n]+/);
      env.DBUS_SESSION_BUS_ADDRESS = address.trim();
    }
    if (keyring) {
      const daemon = spawnIn('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets']);
      daemon.stdin.end('test-password');
      await waitForLine(daemon, /GNOME_KEYRING_CONTROL=|SSH_AUTH_SOCK=/, 10000).catch(() => undefined);
      await awaitFrom(daemon, waitForBusName(env, 'org.freedesktop.secrets'));
    }
    if (windowManager) {
      spawnIn('openbox', ['--sm-disable']);
      await new Promise((resolve) => setTimeout(resolve, 300));
    }
    if (tray === 'statusnotifier') {
      trayHost = spawnIn('gtk-sni-tray-standalone', ['--watcher', '--top']);
      await awaitFrom(trayHost, waitForBusName(env, 'org.kde.StatusNotifierWatcher'));
      await awaitFrom(trayHost, waitUntil(async () => /true/.test(await busProperty(env, 'org.kde.StatusNotifierWatcher',
        '/StatusNotifierWatcher', 'org.kde.StatusNotifierWatcher', 'IsStatusNotifierHostRegistered')), 'a registered host'));
    } else if (tray) {
      trayHost = spawnIn('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'pixel', '--width', '120']);
      await awaitFrom(trayHost, waitUntil(async () => (await output(env, 'xdotool', ['search', '--class', 'trayer'])).trim() !== '', 'trayer'));
    }
  } catch (error) {
    // Nothing of a desktop that could not start may run on: it would keep the test runner alive.
    await stopAll();
    throw error;
  }
  return {
    env,
    home: home.path,
    dirs,
    /** The app's log file for an application identifier. */
    log(identifier) {
      const file = join(dirs.data, identifier, 'logs', 'desktop.log');
      return existsSync(file) ? readFileSync(file, 'utf8') : '';
    },
    run(command, args = [], extra = {}) {
      return startProcess(command, args, { env: { ...env, ...extra } });
    },
    /** Ends the tray host, as when the user's panel goes away, and waits until the desktop knows. */
    async stopTray() {
      await stop(trayHost);
      if (tray === 'statusnotifier') {
        await waitForBusName(env, 'org.kde.StatusNotifierWatcher', false);
      } else {
        await waitUntil(async () => (await output(env, 'xdotool', ['search', '--class', 'trayer'])).trim() === '');
      }
    },
    async screenshot(name) {
      mkdirSync(artifactsDir, { recursive: true });
      const path = join(artifactsDir, `${name}.png`);
      const child = spawn('import', ['-window', 'root', path], { env: { ...process.env, ...env } });
      await new Promise((resolve) => child.once('exit', resolve));
      return path;
    },
    stop: stopAll,
  };
}

/** Processes started in this desktop, however far down: they all carry its runtime folder. */
function sessionProcesses(runtimeDir) {
  const marker = `XDG_RUNTIME_DIR=${runtimeDir}\0`;
  return readdirSync('/proc').filter((name) => /^\d+$/.test(name)).map(Number).filter((pid) => {
    try {
      return isRunning(pid) && readFileSync(`/proc/${pid}/environ`, 'utf8').includes(marker);
    } catch {
      return false;
    }
  });
}

/**
 * Web processes outlive the app by a moment and write caches as they go: wait for them, then end
 * what is left, so that nothing of the desktop runs on and its folders can be removed.
 */
async function endSessionProcesses(runtimeDir) {
  const deadline = Date.now() + 3000;
  while (sessionProcesses(runtimeDir).length > 0 && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  for (const pid of sessionProcesses(runtimeDir)) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
}

/** Standard output of a program run in the desktop's environment ('' when it fails). */
function output(env, command, args) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { env: { ...process.env, ...env } });
    let out = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.once('error', () => resolve(''));
    child.once('exit', (code) => resolve(code === 0 ? out : ''));
  });
}

/** A D-Bus property as gdbus prints it ('' when it cannot be read). */
export function busProperty(env, destination, path, iface, property) {
  return output(env, 'gdbus', ['call', '--session', '--dest', destination, '--object-path', path,
    '--method', 'org.freedesktop.DBus.Properties.Get', iface, property]);
}

/** Waits until `check` (sync or async) holds; the limit only stops a test that would hang. */
export async function waitUntil(check, what = 'the desktop', timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

function waitForBusName(env, name, owned = true) {
  return waitUntil(async () => owned === /boolean true/.test(await output(env, 'dbus-send', ['--session', '--print-reply',
    '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner', `string:${name}`])),
  `${name} ${owned ? 'on' : 'to leave'} the session bus`);
}

/**
 * The real app under WebKitWebDriver: the driver starts it with automation allowed, and the
 * test runs scripts in its real web view (window.tesselHost is the real bridge there).
 */
export async function driveApp(desktop, binary, { env = {}, args = [] } = {}) {
  const port = await freePort();
  const driver = await startProcess('WebKitWebDriver', [`--port=${port}`], {
    env: { ...desktop.env, TESSEL_AUTOMATION: '1', ...env },
  });
  const base = `http://127.0.0.1:${port}`;
  await waitForHttp(`${base}/status`);
  const request = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${answer.value?.error}: ${answer.value?.message}`);
    return answer.value;
  };
  const session = await request('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
  });
  const id = session.sessionId;
  const program = realpathSync(binary);
  const pid = childProcesses(driver.child.pid).find((child) => executableOf(child) === program);
  const app = {
    /** The app's process id. */
    pid,
    /** Waits until the app's process has ended (the driver then only holds its exit status). */
    async waitForExit(timeoutMs = 10000) {
      const deadline = Date.now() + timeoutMs;
      while (Date.now() < deadline) {
        if (!isRunning(pid)) return;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      throw new Error(`the app (${pid}) did not exit`);
    },
    /** Runs `script` (a function body) in the page and answers its return value. */
    execute: (script, args = []) => request('POST', `/session/${id}/execute/sync`, { script, args }),
    /** Runs an async function body; its promise's value is the answer. */
    executeAsync: (script, args = []) =>
      request('POST', `/session/${id}/execute/async`, {
        script: `const done = arguments[arguments.length - 1]; (async () => { ${script} })().then(done, (e) => done({ __error: String(e) }));`,
        args,
      }),
    /**
     * Waits until what the page has drawn is on screen: the DOM is ready a moment before WebKit
     * shows it, and a screenshot taken between the two shows a white window.
     */
    painted: () =>
      app.executeAsync('await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));'),
    /** Runs a host command through the real bridge of the page. */
    async invoke(command, commandArgs = {}) {
      return app.executeAsync(
        `try { return { ok: await window.tesselHost.invoke(arguments[0], arguments[1]) }; } catch (error) { return { error }; }`,
        [command, commandArgs],
      );
    },
    /** The payload of the next `event` the page receives through the real bridge. */
    nextEvent: (event, timeoutMs = 15000) =>
      app.executeAsync(
        `return await new Promise((resolve) => {
           const stop = window.tesselHost.listen(arguments[0], (payload) => { stop(); resolve(payload); });
           setTimeout(() => { stop(); resolve('no ' + arguments[0] + ' event'); }, arguments[1]);
         });`,
        [event, timeoutMs],
      ),
    url: () => request('GET', `/session/${id}/url`),
    /** Chooses a file in the file input `selector` names, as a person would in the file dialog. */
    async chooseFile(selector, path) {
      const element = await request('POST', `/session/${id}/element`, {
        using: 'css selector',
        value: selector,
      });
      await request('POST', `/session/${id}/element/${Object.values(element)[0]}/value`, { text: path });
    },
    async waitFor(script, timeoutMs = 10000) {
      const deadline = Date.now() + timeoutMs;
      while (Date.now() < deadline) {
        if (await app.execute(script).catch(() => false)) return;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      throw new Error(`timed out waiting for: ${script}`);
    },
    async close() {
      await request('DELETE', `/session/${id}`).catch(() => undefined);
      await driver.stop();
    },
  };
  return app;
}

function childProcesses(pid) {
  try {
    return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
      readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').split(' ').filter(Boolean).map(Number));
  } catch {
    return [];
  }
}

function executableOf(pid) {
  try {
    return realpathSync(`/proc/${pid}/exe`);
  } catch {
    return undefined;
  }
}

function isRunning(pid) {
  try {
    return !/^\d+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false;
  }
}

async function waitForHttp(url, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    try {
      const response = await fetch(url);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${url} did not answer`);
}

/** The centre of the app's icon in an XEmbed tray, once the tray has embedded it. */
export async function embeddedIcon(desktop) {
  let icon;
  await waitUntil(async () => {
    const trays = await output(desktop.env, 'xdotool', ['search', '--class', 'trayer']);
    for (const tray of trays.split('\n').filter(Boolean)) {
      const tree = await output(desktop.env, 'xwininfo', ['-tree', '-id', tray]);
      const found = tree.match(/"Tessel": \("tessel-e2e" "Tessel-e2e"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)/);
      if (found) {
        const [, width, height, x, y] = found.map(Number);
        icon = { x: x + Math.floor(width / 2), y: y + Math.floor(height / 2) };
        return true;
      }
    }
    return false;
  }, 'the tray to embed the icon');
  return icon;
}

/**
 * Signs the real app in as `account` ({user, token} from the service), stored in its vault as
 * the app itself would store it, and reloads the page into the library.
 */
export async function signInApp(app, { user, token }) {
  await app.waitFor("return document.readyState === 'complete' && window.tesselHost !== undefined");
  const stored = [
    await app.invoke('account_token_set', { userId: user.id, token }),
    await app.invoke('accounts_index_set', {
      accounts: [{ userId: user.id, email: user.email, name: user.name ?? user.email, image: null }],
    }),
    await app.invoke('session_set', { token }),
  ];
  if (stored.some((answer) => !('ok' in answer))) throw new Error(`signing the app in: ${JSON.stringify(stored)}`);
  await app.execute('location.reload()');
}
