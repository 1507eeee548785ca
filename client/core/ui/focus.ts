import { useRef } from 'react';

/** Nothing has the keyboard's focus: the element that had it has gone from the page. */
export function focusIsLost(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body;
}

/** The person has pressed a key or clicked since the page loaded. */
export function hasInteracted(): boolean {
  return navigator.userActivation?.hasBeenActive ?? false;
}

/**
 * For a dialog that opens without a trigger of its own (from a menu, by itself): spread on its
 * content, and closing it gives the focus back to what had it when it opened, where the dialog
 * would look for its missing trigger and leave the focus nowhere.
 */
export function useFocusReturn() {
  const before = useRef<HTMLElement | null>(null);
  return {
    onOpenAutoFocus() {
      // A dialog opened by a key pressed straight after another one closed can open before the
      // first has handed the focus back (that waits a task), while nothing has it: the place the
      // first was to return to is then this one's too.
      if (!focusIsLost()) before.current = document.activeElement as HTMLElement;
    },
    onCloseAutoFocus(event: Event) {
      const target = before.current;
      if (!target?.isConnected) return;
      event.preventDefault();
      target.focus();
    },
  };
}
