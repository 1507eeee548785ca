import { useEffect } from 'react';

/** F10 alone calls `onPress`; the key never reaches the page. */
export function useF10(onPress: () => void): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'F10' || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey)
        return;
      event.preventDefault();
      event.stopImmediatePropagation();
      onPress();
    };
    // Capturing on the window runs before any listener of the page's own elements.
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [onPress]);
}
