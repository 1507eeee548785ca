import { useEffect } from 'react';
import type { Library } from '../store/createLibrary';
import { rememberDrop } from '../search';

/** Each drop the panel shows (opened, or switched to while open) joins the recent drops. */
export function useRememberOpened(library: Library): void {
  useEffect(() => {
    let shown: string | null = null;
    return library.store.subscribe(({ panelOpen, activeId }) => {
      const now = panelOpen ? activeId : null;
      if (now !== null && now !== shown) rememberDrop(now);
      shown = now;
    });
  }, [library]);
}
