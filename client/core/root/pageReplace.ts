/**
 * Loads the page anew at `url`. It is the only way to change accounts: every store of the old
 * page goes with it.
 */
export function replacePage(url: string): void {
  window.location.replace(url);
}
