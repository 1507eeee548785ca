import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = resolve(repoRoot, process.env.BUILD ?? 'build');
export const artifactsDir = resolve(repoRoot, 'e2e/.artifacts');

export const binaries = {
  harness: resolve(buildDir, 'host/tessel-host-harness'),
  tesselE2e: resolve(buildDir, 'host/tessel-e2e'),
  tesselLocal: resolve(buildDir, 'host/tessel-local'),
  service: resolve(buildDir, 'service/tessel-service'),
};
