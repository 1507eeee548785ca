/**
 * Runs `work(changes, library, argument)` in the page on the library shell's change operations
 * and store, found through React's own bookkeeping on the shell's element: for driving many
 * changes faster than keys and menus would.
 */
export async function inLibrary(page, work, argument) {
  await page.locator('.library').first().waitFor();
  return page.evaluate(
    ([source, arg]) => {
      const element = document.querySelector('.library');
      const key = Object.keys(element).find((name) => name.startsWith('__reactFiber$'));
      for (let fiber = element[key]; fiber; fiber = fiber.return) {
        const props = fiber.memoizedProps;
        if (props && props.changes && props.library) {
          return new Function(`return ${source}`)()(props.changes, props.library, arg);
        }
      }
      throw new Error('no library shell on the page');
    },
    [work.toString(), argument],
  );
}

/** A small seeded generator (mulberry32), so a run can be replayed from its seed. */
export function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
