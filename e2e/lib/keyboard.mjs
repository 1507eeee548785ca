import assert from 'node:assert/strict';

/**
 * What has the focus, and whether a person can see that it has: it shows as focused
 * (`:focus-visible`), draws a ring (an outline or a shadow) or, in a menu, its highlight, and
 * is drawn at all (a size, no transparent ancestor).
 */
function focusState() {
  const element = document.activeElement;
  if (!element || element === document.body) return { shown: false, what: 'nothing' };
  const what =
    element.getAttribute('aria-label') ||
    element.textContent?.trim().slice(0, 40) ||
    element.className ||
    element.tagName;
  const style = getComputedStyle(element);
  const ring =
    (style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0) ||
    style.boxShadow !== 'none' ||
    element.hasAttribute('data-highlighted');
  let opacity = 1;
  for (let node = element; node; node = node.parentElement) {
    opacity *= Number(getComputedStyle(node).opacity);
  }
  const box = element.getBoundingClientRect();
  const drawn = box.width > 0 && box.height > 0 && opacity > 0.5;
  return { shown: element.matches(':focus-visible') && ring && drawn, what };
}

/** Fails unless something has the focus and shows it within a second (a menu marks its item
 * a render after the focus arrives). */
export async function expectFocusShown(page) {
  const deadline = Date.now() + 1000;
  for (;;) {
    const state = await page.evaluate(focusState);
    if (state.shown) return;
    if (Date.now() > deadline) assert.fail(`the focus is on ${state.what}, and it does not show`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** Whether the focused element matches the CSS selector. */
export const focusIsOn = (page, selector) =>
  page.evaluate((css) => document.activeElement?.matches(css) ?? false, selector);

/**
 * Fails, naming what has the focus instead, unless the focus is on `selector` within a second
 * (a closing menu or dialog hands the focus back a task after it leaves the page).
 */
export async function expectFocusOn(page, selector) {
  const deadline = Date.now() + 1000;
  while (!(await focusIsOn(page, selector))) {
    if (Date.now() > deadline) {
      const { what } = await page.evaluate(focusState);
      assert.fail(`the focus is on ${what}, not on ${selector}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/**
 * Presses Tab (Shift+Tab with `back`) until the focus is on `selector`, checking at every stop
 * that the focus shows; fails after `limit` presses. Past the page's last control the focus
 * leaves the page once, as it does for the browser's own controls, and then starts over.
 */
export async function tabTo(page, selector, { back = false, limit = 120 } = {}) {
  let leftPage = false;
  for (let presses = 0; presses < limit; presses += 1) {
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
    if (!leftPage && (await page.evaluate(focusState)).what === 'nothing') {
      leftPage = true;
      continue;
    }
    await expectFocusShown(page);
    if (await focusIsOn(page, selector)) return;
  }
  assert.fail(`${limit} presses of Tab did not reach ${selector}`);
}

/** Presses `key` (ArrowDown) in a menu until `item`, a locator, has the focus. */
export async function arrowTo(page, item, { key = 'ArrowDown', limit = 20 } = {}) {
  await item.waitFor();
  for (let presses = 0; presses < limit; presses += 1) {
    if (await item.evaluate((element) => element === document.activeElement)) return;
    await page.keyboard.press(key);
  }
  assert.fail(`${limit} presses of ${key} did not reach the item`);
}
