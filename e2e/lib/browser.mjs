import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { artifactsDir } from './paths.mjs';
import { tempDir } from './processes.mjs';
import { tesselHostShim } from './shim.mjs';

const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/**
 * Debian's Chromium with a fresh profile, its pages given the harness's host bridge unless
 * `hostShim` is false (a page that brings its own). `locale` and `colorScheme` set what the page
 * sees as the user's language and theme.
 */
export async function launchBrowser({
  locale = 'en-US',
  colorScheme = 'light',
  hostShim = true,
} = {}) {
  const profile = tempDir('tessel-chromium-');
  const context = await chromium.launchPersistentContext(profile.path, {
    executablePath: '/usr/bin/chromium',
    args: CHROMIUM_FLAGS,
    locale,
    colorScheme,
    viewport: { width: 1280, height: 820 },
  });
  if (hostShim) await context.addInitScript(tesselHostShim);
  return {
    context,
    async newPage() {
      const page = await context.newPage();
      page.on('pageerror', (error) => console.error('page error:', error.message));
      return page;
    },
    async close() {
      await context.close();
      profile.remove();
    },
  };
}

/** Saves a screenshot under e2e/.artifacts for a person to look at. */
export async function screenshot(page, name) {
  mkdirSync(artifactsDir, { recursive: true });
  const path = join(artifactsDir, `${name}.png`);
  await page.screenshot({ path });
  return path;
}
