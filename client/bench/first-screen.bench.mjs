// The JavaScript and CSS the page needs for its first screen, gzipped: what the built
// index.html loads before anything runs (its entry script, the chunks it preloads and its style
// sheets). Chunks loaded later, such as everything past sign-in, are listed apart.
/* global console, process -- Node runs this file. */
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const GOAL_KB = 135;
const dist = resolve(dirname(fileURLToPath(import.meta.url)), '..', 'dist');

function gzipped(path) {
  return gzipSync(readFileSync(path)).length;
}

const html = readFileSync(join(dist, 'index.html'), 'utf8');
const linked = [
  ...html.matchAll(/<script[^>]*\ssrc="([^"]+)"/g),
  ...html.matchAll(/<link[^>]*rel="(?:modulepreload|stylesheet)"[^>]*href="([^"]+)"/g),
  ...html.matchAll(/<link[^>]*href="([^"]+)"[^>]*rel="(?:modulepreload|stylesheet)"/g),
].map((match) => match[1].replace(/^\.?\//, ''));
const firstScreen = [...new Set(linked)].filter((path) => /\.(js|css)$/.test(path));
if (firstScreen.length === 0) {
  console.error('first screen: index.html names no script or style sheet; build the client first');
  process.exit(1);
}

let total = gzipped(join(dist, 'index.html'));
console.log(`  index.html${' '.repeat(40)}`.slice(0, 50) + `${(total / 1024).toFixed(1)} KB`);
for (const path of firstScreen) {
  const size = gzipped(join(dist, path));
  total += size;
  console.log(`  ${path}${' '.repeat(48)}`.slice(0, 50) + `${(size / 1024).toFixed(1)} KB`);
}
console.log(
  `first screen, gzipped: ${(total / 1024).toFixed(1)} KB (goal at most ${GOAL_KB} KB): ${
    total / 1024 <= GOAL_KB ? 'within' : 'OVER'
  }`,
);

const assets = join(dist, 'assets');
const later = readdirSync(assets)
  .map((name) => `assets/${name}`)
  .filter((path) => /\.(js|css)$/.test(path) && !firstScreen.includes(path));
const laterBytes = later.reduce((sum, path) => sum + gzipped(join(dist, path)), 0);
console.log(
  `loaded later: ${later.length} chunks, ${(laterBytes / 1024).toFixed(1)} KB gzipped in all`,
);
