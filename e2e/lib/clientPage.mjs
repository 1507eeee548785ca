// A page built from the client's own TypeScript as the client is built, served on loopback, for
// tests and benchmarks that run client code no screen reaches.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { repoRoot } from './paths.mjs';

const clientDir = join(repoRoot, 'client');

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
