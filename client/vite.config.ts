/// <reference types="vitest/config" />
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import react from '@vitejs/plugin-react';
import { defineConfig, type Plugin } from 'vite';

const localesDir = resolve(import.meta.dirname, 'assets/locales');

// The message catalogues ship as plain files under /locales/<locale>/<namespace>.json, the same
// files the host compiles in for its own texts.
function catalogues(): Plugin {
  return {
    name: 'tessel-catalogues',
    configureServer(server) {
      server.middlewares.use('/locales', (request, response, next) => {
        const file = join(localesDir, decodeURIComponent((request.url ?? '').split('?')[0] ?? ''));
        if (!file.startsWith(localesDir) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
          next();
          return;
        }
        response.setHeader('content-type', 'application/json');
        response.end(readFileSync(file));
      });
    },
    generateBundle() {
      for (const locale of readdirSync(localesDir)) {
        for (const file of readdirSync(join(localesDir, locale))) {
          this.emitFile({
            type: 'asset',
            fileName: `locales/${locale}/${file}`,
            source: readFileSync(join(localesDir, locale, file)),
          });
        }
      }
    },
  };
}

export default defineConfig({
  root: resolve(import.meta.dirname, 'assets'),
  publicDir: resolve(import.meta.dirname, 'assets/public'),
  plugins: [react(), catalogues()],
  build: {
    outDir: resolve(import.meta.dirname, 'dist'),
    emptyOutDir: true,
    assetsInlineLimit: 0,
    target: 'es2022',
    sourcemap: false,
  },
  test: {
    root: import.meta.dirname,
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./vitest.setup.ts'],
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
  },
});
