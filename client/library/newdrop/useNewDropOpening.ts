import { useCallback, useRef, useState, type MutableRefObject } from 'react';
import { EMPTY_SEED, type NewDropSeed } from './seed';

/** What the open page lets the rest of the library do to it. */
export interface OpenPage {
  close(): void;
  /** Adds text at the end of the page's text and puts the focus there. */
  insert(text: string): void;
}

export interface NewDropOpening {
  /** The open page: each opening is a fresh one (`nonce`). */
  page: { nonce: number; seed: NewDropSeed } | null;
  /** Set by the open page while it is open. */
  pageRef: MutableRefObject<OpenPage | null>;
  /** Opens a page with content; an open page is replaced and finishes its draft as if closed. */
  openSeeded(seed: NewDropSeed): void;
  /** New drop: an open page keeps its text and takes the focus back. */
  openEmpty(): void;
  closed(): void;
}

export function useNewDropOpening(): NewDropOpening {
  const [page, setPage] = useState<NewDropOpening['page']>(null);
  const openings = useRef(0);
  const pageRef = useRef<OpenPage | null>(null);
  const openSeeded = useCallback((seed: NewDropSeed) => {
    pageRef.current?.close();
    openings.current += 1;
    setPage({ nonce: openings.current, seed });
  }, []);
  const open = page !== null;
  const openEmpty = useCallback(() => {
    if (open) document.getElementById('new-drop-text')?.focus();
    else openSeeded(EMPTY_SEED);
  }, [open, openSeeded]);
  const closed = useCallback(() => setPage(null), []);
  return { page, pageRef, openSeeded, openEmpty, closed };
}
