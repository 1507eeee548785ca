// What the client's benchmark pages share: a page script built as the client is built, served on
// loopback, and opened in WebKitGTK's test browser as the desktop tests drive the app.
/* global console, process, setTimeout, URL, window -- Node runs this file; the functions passed to the page run there. */
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { basename, dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../e2e/lib/browser.mjs';
import { driveApp, startDesktop } from '../../e2e/lib/desktop.mjs';

export { bundlePage, servePage } from '../../e2e/lib/clientPage.mjs';

const clientDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

/** The range of a figure over rounds, with its median. */
export const range = (values, unit = '', digits = 0) => {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const show = (value) => `${value.toFixed(digits)}${unit}`;
  return `${show(sorted[0])} to ${show(sorted.at(-1))} (median ${show(median)})`;
};

export const verdict = (ok) => (ok ? 'met' : 'NOT met');

/** Asks `ask` every `ms` until it answers something other than null. */
export async function answer(ask, ms = 50) {
  for (;;) {
    const value = await ask();
    if (value !== null) return value;
    await new Promise((done) => setTimeout(done, ms));
  }
}

/** Builds the pages of a Vite configuration under the client into a new folder, and answers it. */
export function buildPages(config) {
  const out = mkdtempSync(join(tmpdir(), 'tessel-bench-pages-'));
  execFileSync(join(clientDir, 'node_modules/.bin/vite'), ['build', '--config', config], {
    cwd: clientDir,
    env: { ...process.env, BENCH_OUT: out },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  return out;
}

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
};

/**
 * Serves the files under `root` on a free loopback port; `answer(url)` may answer a request
 * first, with a content type and a body.
 */
export function serveFiles(root, answer = () => null) {
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://x');
    const own = answer(url);
    if (own) {
      response.setHeader('content-type', own.type).end(own.body);
      return;
    }
    const file = join(root, url.pathname === '/' ? 'index.html' : url.pathname);
    if (!file.startsWith(root) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

/** Every process below `pid`. */
export function descendants(pid) {
  let tasks;
  try {
    tasks = readdirSync(`/proc/${pid}/task`);
  } catch {
    return [];
  }
  const children = tasks.flatMap((task) => {
    try {
      return readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').split(' ').filter(Boolean);
    } catch {
      return [];
    }
  });
  return children.flatMap((child) => [Number(child), ...descendants(child)]);
}

/** Resident memory (bytes) of a process, from /proc. */
export function residentBytes(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+) kB/m.exec(status)?.[1] ?? 0) * 1024;
}

/**
 * Runs `work` with WebKitGTK's test browser (MiniBrowser, driven by WebKitWebDriver on a private
 * desktop), a new one for each call. The browser gets `goto(url, ready)`, which opens a page and
 * waits until the script `ready` answers true, and `webProcessBytes()`, the resident memory of
 * its web process read from /proc, outside the page.
 */
export async function withWebKitGTK(work) {
  const desktop = await startDesktop();
  try {
    const browser = await driveApp(desktop, MINIBROWSER, { args: ['--automation'] });
    try {
      return await work({
        ...browser,
        async goto(url, ready, timeoutMs = 60000) {
          // The new page replaces the one that runs the script: its answer may never come.
          await browser.execute('location.href = arguments[0];', [url]).catch(() => undefined);
          await browser.waitFor(ready, timeoutMs);
        },
        webProcessBytes() {
          const web = descendants(browser.pid).filter((pid) => {
            try {
              return (
                basename(readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0]) ===
                'WebKitWebProcess'
              );
            } catch {
              return false;
            }
          });
          // A spare process waits beside the page's: the page's is the larger.
          return Math.max(0, ...web.map(residentBytes));
        },
      });
    } finally {
      await browser.close();
    }
  } finally {
    await desktop.stop().catch((error) => console.error('desktop did not stop:', error));
  }
}

/**
 * Opens `url` in WebKitGTK's test browser, waits until the script `ready` answers true, and runs
 * `work` with the driven browser.
 */
export function inWebKitGTK(url, ready, work) {
  return withWebKitGTK(async (browser) => {
    await browser.goto(url, ready, 30000);
    await work(browser);
  });
}

/**
 * Opens `url` in WebKitGTK and then in Chromium and, once `ready` (a function body) answers true
 * there, hands `measure` the engine's name and a way to run a function body in the page with
 * arguments and have its value.
 */
export async function inEachEngine(url, ready, measure) {
  await inWebKitGTK(url, ready, (browser) =>
    measure('WebKitGTK', (script, args) => browser.execute(script, args)),
  );
  const browser = await launchBrowser({ hostShim: false });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction((body) => new Function(body)(), ready, { timeout: 60000 });
    await measure('Chromium', (script, args = []) =>
      page.evaluate(([body, values]) => new Function(body).apply(window, values), [script, args]),
    );
  } finally {
    await browser.close();
  }
}
