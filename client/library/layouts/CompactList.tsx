import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { useListRows } from '../LibraryContext';
import { CompactRow } from './CompactRow';
import { BATCHED_SCROLL } from './batchedScroll';
import { useListFlags } from './useListFlags';
import { useNow } from './useNow';
import { useScrollToActive } from './useScrollToActive';

// Rows have fixed heights: measuring rows one by one makes the virtualiser walk every drop again.
const ROW_HEIGHT = 64;
const PASSAGE_HEIGHT = 34;

/** One row per drop; only the rows near the viewport exist. */
export function CompactList({ scrollRef }: { scrollRef: RefObject<HTMLDivElement | null> }) {
  const { t } = useTranslation('tessel');
  const drops = useListRows();
  const flags = useListFlags();
  const now = useNow();
  const places = flags.places;
  const virtualizer = useVirtualizer({
    count: drops.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: places
      ? (index) => ROW_HEIGHT + (places[drops[index]?.id ?? ''] ? PASSAGE_HEIGHT : 0)
      : () => ROW_HEIGHT,
    overscan: 4,
    ...BATCHED_SCROLL,
  });
  useScrollToActive(virtualizer, (index) => index);
  // A search's passages make their rows taller.
  useEffect(() => virtualizer.measure(), [virtualizer, flags.places]);
  return (
    <div
      className="compact-list"
      role="list"
      aria-label={t('library.list.label')}
      style={{ height: virtualizer.getTotalSize() }}
    >
      {virtualizer.getVirtualItems().map((item) => {
        const drop = drops[item.index];
        if (!drop) return null;
        return (
          <div
            key={drop.id}
            className="compact-list__slot"
            style={{ height: item.size, transform: `translateY(${item.start}px)` }}
          >
            <CompactRow
              drop={drop}
              now={now}
              selected={flags.selected.has(drop.id)}
              active={flags.activeId === drop.id}
              selecting={flags.selecting}
              inArchive={flags.view === 'archive'}
              inTrash={flags.view === 'trash'}
              place={flags.places?.[drop.id]}
              t={t}
            />
          </div>
        );
      })}
    </div>
  );
}
