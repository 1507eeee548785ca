import { expectAccessible } from './axe.mjs';
import { screenshot } from './browser.mjs';

/** The app's two languages and the system's two colour schemes. */
export const LANGUAGES = ['en', 'ko'];
export const THEMES = ['light', 'dark'];

/** Starts the page again in `language`, as the app itself changes it: the stored choice, a reload. */
export async function showLanguage(page, language) {
  await page.evaluate((locale) => localStorage.setItem('tessel.locale', locale), language);
  await page.reload();
  await page.waitForFunction((locale) => document.documentElement.lang === locale, language);
}

/** Runs `look(theme)` in each theme, switched in place as a change of the system's scheme does. */
export async function inEachTheme(page, look) {
  for (const theme of THEMES) {
    await page.emulateMedia({ colorScheme: theme });
    await page.waitForFunction((name) => document.documentElement.classList.contains(name), theme);
    await look(theme);
  }
}

/**
 * The axe check of what the page shows now, in each theme, with a screenshot of each for a person
 * to look at. `name` says the screen and its language; `include` narrows the check to a part.
 */
export async function checkEachTheme(page, name, { include } = {}) {
  await inEachTheme(page, async (theme) => {
    await expectAccessible(page, `${name}, ${theme}`, { include });
    await screenshot(page, `${name}-${theme}`);
  });
}
