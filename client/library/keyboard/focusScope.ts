const NOT_TEXT_INPUTS = new Set(['checkbox', 'radio', 'button', 'submit', 'reset', 'range']);

// Places that own their keys: dialogs, menus, list boxes, combo boxes, pop-overs, filter chips.
const WIDGETS =
  '[role="dialog"], [role="alertdialog"], [role="menu"], [role="listbox"], [role="combobox"], ' +
  '[data-radix-popper-content-wrapper], [data-filter-chip]';

const EDITABLE =
  '[contenteditable=""], [contenteditable="true"], [contenteditable="plaintext-only"]';

const CONTROLS =
  'button, a[href], [role="button"], [role="option"], [role="checkbox"], [role="link"]';

/** Where the focus is, as far as the library's keys care. */
export type FocusPlace = 'free' | 'text' | 'widget' | 'control';

export function focusPlace(target: EventTarget | null): FocusPlace {
  if (!(target instanceof Element)) return 'free';
  if (target instanceof HTMLInputElement) {
    if (!NOT_TEXT_INPUTS.has(target.type)) return 'text';
  } else if (
    target instanceof HTMLTextAreaElement ||
    target instanceof HTMLSelectElement ||
    (target instanceof HTMLElement && target.isContentEditable) ||
    target.closest(EDITABLE) !== null
  ) {
    return 'text';
  }
  if (target.closest(WIDGETS)) return 'widget';
  if (
    target.matches(CONTROLS) ||
    (target instanceof HTMLInputElement && target.type === 'checkbox')
  ) {
    return 'control';
  }
  return 'free';
}
