import { useCallback, useRef, useState, type MutableRefObject } from 'react';
import { EMPTY_SEED, type NewDropSeed } from './seed';

export interface NewDropOpening {
  /** The open page: each opening is a fresh one (`nonce`). */
  page: { nonce: number; seed: NewDropSeed } | null;
  /** Set by the open page to its close. */
  closeRef: MutableRefObject<(() => void) | null>;
  /** Opens a page with content; an open page is replaced and finishes its draft as if closed. */
  openSeeded(seed: NewDropSeed): void;
  /** New drop: an open page keeps its text and takes the focus back. */
  openEmpty(): void;
  closed(): void;
}

export function useNewDropOpening(): NewDropOpening {
  const [page, setPage] = useState<NewDropOpening['page']>(null);
  const openings = useRef(0);
  const closeRef = useRef<(() => void) | null>(null);
  const openSeeded = useCallback((seed: NewDropSeed) => {
    closeRef.current?.();
    openings.current += 1;
    setPage({ nonce: openings.current, seed });
  }, []);
  const open = page !== null;
  const openEmpty = useCallback(() => {
    if (open) document.getElementById('new-drop-text')?.focus();
    else openSeeded(EMPTY_SEED);
  }, [open, openSeeded]);
  const closed = useCallback(() => setPage(null), []);
  return { page, closeRef, openSeeded, openEmpty, closed };
}
