// What the client's benchmark pages share: a page script built as the client is built, served on
// loopback, and opened in WebKitGTK's test browser as the desktop tests drive the app.
/* global console -- Node runs this file. */
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { driveApp, startDesktop } from '../../e2e/lib/desktop.mjs';

const clientDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

/** Builds `entry` (a path under the client) into `outDir/page.js`, for production. */
export async function bundlePage(entry, outDir) {
  const clientRequire = createRequire(join(clientDir, 'package.json'));
  const { build } = await import(pathToFileURL(clientRequire.resolve('vite')).href);
  await build({
    configFile: false,
    root: clientDir,
    logLevel: 'silent',
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      outDir,
      emptyOutDir: true,
      target: 'es2022',
      lib: { entry: join(clientDir, entry), formats: ['es'], fileName: 'page' },
    },
  });
}

/**
 * Serves a page that runs `outDir/page.js` on a free loopback port, with `files`: more paths,
 * each with its content type and body.
 */
export function servePage(outDir, files = {}) {
  const page =
    '<!doctype html><meta charset="utf-8"><script type="module" src="/page.js"></script>';
  const served = {
    '/': { type: 'text/html', body: page },
    '/page.js': { type: 'text/javascript', body: readFileSync(join(outDir, 'page.js')) },
    ...files,
  };
  const server = createServer((request, response) => {
    const file = served[request.url];
    if (file) response.setHeader('content-type', file.type).end(file.body);
    else response.writeHead(404).end();
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

/**
 * Opens `url` in WebKitGTK's test browser (MiniBrowser, driven by WebKitWebDriver on a private
 * desktop), waits until the script `ready` answers true, and runs `work` with the driven browser.
 */
export async function inWebKitGTK(url, ready, work) {
  const desktop = await startDesktop();
  try {
    const browser = await driveApp(desktop, MINIBROWSER, { args: ['--automation'] });
    try {
      // The page replaces the automation's blank one: its answer may never come.
      await browser.execute('location.href = arguments[0];', [url]).catch(() => undefined);
      await browser.waitFor(ready, 30000);
      await work(browser);
    } finally {
      await browser.close();
    }
  } finally {
    await desktop.stop().catch((error) => console.error('desktop did not stop:', error));
  }
}
