import { useVirtualizer } from '@tanstack/react-virtual';
import type { RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { useVisible } from '../LibraryContext';
import { CompactRow } from './CompactRow';
import { useListFlags } from './useListFlags';
import { useNow } from './useNow';
import { useScrollToActive } from './useScrollToActive';

const ROW_ESTIMATE = 64;

/** One row per drop; only the rows near the viewport exist. */
export function CompactList({ scrollRef }: { scrollRef: RefObject<HTMLDivElement | null> }) {
  const { t } = useTranslation('tessel');
  const drops = useVisible();
  const flags = useListFlags();
  const now = useNow();
  const virtualizer = useVirtualizer({
    count: drops.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ROW_ESTIMATE,
    overscan: 8,
    getItemKey: (index) => drops[index]?.id ?? index,
  });
  useScrollToActive(virtualizer, (index) => index);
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
            key={item.key}
            className="compact-list__slot"
            data-index={item.index}
            ref={virtualizer.measureElement}
            style={{ transform: `translateY(${item.start}px)` }}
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
            />
          </div>
        );
      })}
    </div>
  );
}
