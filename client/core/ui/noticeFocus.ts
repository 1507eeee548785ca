/** The notice area's list, as the toast library draws it while it shows notices. */
const NOTICE_LIST = '[data-sonner-toaster]';

/**
 * A notice that goes away while it holds the keyboard focus (its time ran out, or it was taken
 * back) would leave the focus on the page's body, out of the area the person reached with Alt+T:
 * the focus goes to the notice area's list instead, from where Tab reaches the notices left.
 * Answers the function that stops it.
 */
export function keepNoticeFocus(doc: Document = document): () => void {
  let focused: Element | null = null;
  let list: HTMLElement | null = null;
  const observer = new MutationObserver(() => {
    if (!list?.isConnected || focused?.isConnected !== false) return;
    if (doc.activeElement === null || doc.activeElement === doc.body) {
      list.focus({ preventScroll: true });
    }
  });
  const onFocusIn = (event: FocusEvent) => {
    focused = event.target instanceof Element ? event.target : null;
    const next = focused?.closest<HTMLElement>(NOTICE_LIST) ?? null;
    if (next === list) return;
    observer.disconnect();
    list = next;
    if (list) observer.observe(list, { childList: true, subtree: true });
  };
  doc.addEventListener('focusin', onFocusIn);
  return () => {
    doc.removeEventListener('focusin', onFocusIn);
    observer.disconnect();
  };
}
