import { resolve } from 'node:path';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

/** The library's benchmark pages, built like the client (production React, same styles). */
export default defineConfig({
  root: import.meta.dirname,
  base: './',
  plugins: [react()],
  logLevel: 'warn',
  build: {
    outDir:
      process.env.BENCH_OUT ?? resolve(import.meta.dirname, '../../node_modules/.bench-library'),
    emptyOutDir: true,
    assetsInlineLimit: 0,
    target: 'es2022',
    rollupOptions: {
      input: {
        library: resolve(import.meta.dirname, 'index.html'),
        firstRows: resolve(import.meta.dirname, 'first-rows.html'),
        picker: resolve(import.meta.dirname, 'picker.html'),
      },
    },
  },
});
