import { useCallback, useEffect, useRef } from 'react';
import type { Drop } from '../../core/model/drop';
import type { LibraryNotice } from '../changes/notices';
import { watchNewDrops, type WatchedLibrary } from './aiResult';

/** Follows the drops handed to it until read, for as long as the library is on screen. */
export function useAiNotice(
  library: WatchedLibrary,
  notify: (notice: LibraryNotice) => void,
): (drop: Drop) => void {
  const watcher = useRef<ReturnType<typeof watchNewDrops> | null>(null);
  useEffect(() => {
    const current = watchNewDrops(library, notify);
    watcher.current = current;
    return () => {
      current.stop();
      watcher.current = null;
    };
  }, [library, notify]);
  return useCallback((drop: Drop) => watcher.current?.watch(drop), []);
}
