import { useEffect, useMemo, useState } from 'react';
import type { Drop } from '../../core/model/drop';
import { createSearcher } from '../search';

/**
 * The drops that match the palette's query, best first, through a searcher of the palette's own
 * (typing in it does not take over the list's ranking). A query that cannot be ranked within the
 * keystroke shows the last ranking until it is done.
 */
export function usePaletteRanking(drops: readonly Drop[], query: string): readonly Drop[] {
  const searcher = useMemo(() => createSearcher(), []);
  // Raised once the searcher has done what it could not do at once: then it is asked again.
  const [finished, setFinished] = useState(0);
  const [shown, setShown] = useState<readonly Drop[]>(drops);
  const ranked = useMemo(
    () => (finished >= 0 ? searcher.tryRank(drops, query) : null),
    [searcher, drops, query, finished],
  );
  if (ranked && ranked !== shown) setShown(ranked);
  useEffect(() => {
    if (ranked) return;
    let live = true;
    void searcher.prepare(drops, query).then((done) => {
      if (live && done) setFinished((count) => count + 1);
    });
    return () => {
      live = false;
    };
  }, [ranked, searcher, drops, query]);
  return ranked ?? shown;
}
