import { Suspense, lazy, useLayoutEffect, useRef, useState } from 'react';
import { useLibraryState } from '../LibraryContext';
import type { PaletteCommands } from './SearchPalette';

// The palette is its own chunk: the library's first screen does not wait for it.
const SearchPalette = lazy(async () => ({
  default: (await import('./SearchPalette')).SearchPalette,
}));

/** The search button of the header, where the focus goes when nothing else can take it. */
export const SEARCH_BUTTON = 'data-search-button';

/**
 * Opens the search palette on every search request (a shortcut, the header's button,
 * `openPalette`), except on the tags page, whose own search box takes those requests.
 */
export function PaletteHost({ commands }: { commands: PaletteCommands }) {
  const request = useLibraryState((state) => state.searchRequest);
  const tagsPage = useLibraryState((state) => state.view === 'tags');
  // The last request answered: by opening the palette and closing it again, or by leaving it.
  const [answered, setAnswered] = useState(request);
  if (tagsPage && answered !== request) setAnswered(request);
  const open = answered !== request;
  const before = useRef<Element | null>(null);
  useLayoutEffect(() => {
    if (open) before.current = document.activeElement;
  }, [open]);

  if (!open) return null;
  const restoreFocus = () => {
    const earlier = before.current;
    const target =
      earlier instanceof HTMLElement && earlier.isConnected && earlier !== document.body
        ? earlier
        : document.querySelector<HTMLElement>(`[${SEARCH_BUTTON}]`);
    target?.focus();
  };
  return (
    <Suspense fallback={null}>
      <SearchPalette
        commands={commands}
        onClose={() => setAnswered(request)}
        restoreFocus={restoreFocus}
      />
    </Suspense>
  );
}
