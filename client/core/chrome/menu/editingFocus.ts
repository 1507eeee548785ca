/** Marks the menu's own elements, so focus moving into them keeps the field it came from. */
export const MENU_ATTRIBUTE = 'data-app-menu';

export function isEditingElement(element: Element | null): element is HTMLElement {
  if (!(element instanceof HTMLElement)) return false;
  return (
    element instanceof HTMLInputElement ||
    element instanceof HTMLTextAreaElement ||
    element.isContentEditable
  );
}

let lastField: HTMLElement | null = null;
let tracking = false;

function onFocusIn(event: FocusEvent) {
  const target = event.target instanceof Element ? event.target : null;
  if (isEditingElement(target)) lastField = target;
  else if (!target?.closest(`[${MENU_ATTRIBUTE}]`)) lastField = null;
}

/** Starts following focus (once per page) so the menu knows which field it acts on. */
export function trackEditingFocus(): void {
  if (tracking) return;
  tracking = true;
  document.addEventListener('focusin', onFocusIn, true);
}

/** The field editing commands act on: the focused one, or the one focus left for the menu. */
export function editingFocus(): HTMLElement | null {
  const active = document.activeElement;
  if (isEditingElement(active)) return active;
  if (lastField?.isConnected && active?.closest(`[${MENU_ATTRIBUTE}]`)) return lastField;
  return null;
}
