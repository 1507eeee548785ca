/** Opens a URL in the user's browser; failures are the host's to log. */
export type OpenExternal = (url: string) => void;

function insideEditable(element: Element): boolean {
  return element.closest('[contenteditable="true"], [contenteditable=""]') !== null;
}

/**
 * Keeps the window on the client: no code can open a second window, and a click on a link to
 * another origin opens the user's browser instead of navigating the web view away.
 */
export function installLinkGuards(openExternal: OpenExternal, target: Window = window): void {
  target.open = ((url?: string | URL) => {
    const text = url === undefined ? '' : String(url);
    if (text !== '') openExternal(new URL(text, target.location.href).href);
    return null;
  }) as typeof window.open;

  target.document.addEventListener('click', (event) => {
    if (event.defaultPrevented || !(event.target instanceof Element)) return;
    const anchor = event.target.closest('a[href]');
    if (!(anchor instanceof HTMLAnchorElement)) return;
    const href = anchor.getAttribute('href') ?? '';
    let resolved: URL;
    try {
      resolved = new URL(href, target.location.origin);
    } catch {
      return;
    }
    if (resolved.origin === target.location.origin) return;
    // Editing a link in a note must not follow it; Ctrl or Cmd still opens it.
    if (insideEditable(anchor) && !event.ctrlKey && !event.metaKey) return;
    event.preventDefault();
    openExternal(resolved.href);
  });
}
