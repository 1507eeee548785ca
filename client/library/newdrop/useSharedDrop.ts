import { useEffect, useRef, useState } from 'react';
import type { ExtrasClient } from '../../core/api/extrasClient';
import type { LibraryNotice } from '../changes/notices';
import { useLibraryState } from '../LibraryContext';
import { sharedSeed, type NewDropSeed } from './seed';

export type ShareClient = Pick<ExtrasClient, 'takeShare'>;

const PARAMETER = 'newDrop';

/** The share named by the page's address, taken off the address so that a reload leaves it. */
function takeParameter(): string | null {
  const url = new URL(window.location.href);
  const id = url.searchParams.get(PARAMETER);
  if (id === null) return null;
  url.searchParams.delete(PARAMETER);
  window.history.replaceState(window.history.state, '', url);
  return id;
}

/**
 * An address with `newDrop` (a share handed over by another application) opens a new drop with
 * the shared item once the library is ready; a share that is gone says so.
 */
export function useSharedDrop(
  shares: ShareClient | undefined,
  open: (seed: NewDropSeed) => void,
  notify: (notice: LibraryNotice) => void,
): void {
  const [shareId] = useState(takeParameter);
  const ready = useLibraryState((state) => state.load === 'ready');
  const taken = useRef(false);
  const latest = useRef({ open, notify });
  useEffect(() => {
    latest.current = { open, notify };
  });
  useEffect(() => {
    if (!shares || shareId === null || !ready || taken.current) return;
    taken.current = true;
    shares.takeShare(shareId).then(
      (share) => {
        if (share) latest.current.open(sharedSeed(share));
        else latest.current.notify({ type: 'shareExpired' });
      },
      () => latest.current.notify({ type: 'writeFailed' }),
    );
  }, [shares, shareId, ready]);
}
