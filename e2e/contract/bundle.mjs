import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { repoRoot } from '../lib/paths.mjs';

/**
 * Bundles the client's TypeScript behind `entry` for Node with the client's own Vite, and imports
 * it. The bundle carries its dependencies, so it runs from a temporary folder.
 */
export async function importClientBundle(entry) {
  const clientRequire = createRequire(resolve(repoRoot, 'client/package.json'));
  const { build } = await import(pathToFileURL(clientRequire.resolve('vite')).href);
  const outDir = mkdtempSync(join(tmpdir(), 'tessel-contract-'));
  try {
    await build({
      configFile: false,
      root: repoRoot,
      logLevel: 'silent',
      ssr: { noExternal: true },
      build: {
        ssr: entry,
        outDir,
        emptyOutDir: false,
        minify: false,
        target: 'node20',
        rolldownOptions: { output: { entryFileNames: 'bundle.mjs' } },
      },
    });
    return await import(pathToFileURL(join(outDir, 'bundle.mjs')).href);
  } finally {
    rmSync(outDir, { recursive: true, force: true });
  }
}
