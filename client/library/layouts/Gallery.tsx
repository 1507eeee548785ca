import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useLayoutEffect, useState, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { useLibraryState, useListRows } from '../LibraryContext';
import { cardOf, type CardFields } from '../prefs/viewPrefs';
import { GalleryCard } from './GalleryCard';
import { BATCHED_SCROLL } from './batchedScroll';
import { useListFlags } from './useListFlags';
import { useNow } from './useNow';
import { useScrollToActive } from './useScrollToActive';

const MIN_CARD = 220;
const MAX_CARD = 320;
const GAP = 16;
const PADDING = 24;
// Room above the first row, kept inside the virtualiser's sizes (not a CSS margin) so that
// scrolling a card into view lands on the card itself.
const TOP = 4;
// Every card of a view has the same height, worked out from its width and the fields shown,
// so the virtualiser never measures a row.
const BODY = { padding: 22, title: 38, gap: 6, summary: 36, line: 20, foot: 18 };

export function cardHeight(width: number, card: CardFields): number {
  const body =
    BODY.padding +
    BODY.title +
    (card.summary ? BODY.gap + BODY.summary : 0) +
    // The type line also carries "Not read", so its room is always kept.
    BODY.gap +
    BODY.line +
    (card.tags ? BODY.gap + BODY.line : 0) +
    (card.author || card.saved || card.platform ? BODY.gap + BODY.foot : 0);
  return Math.round((width * 10) / 16 + body);
}

/** Cards of at least 220 and at most 320 pixels, as many to a row as fit. */
export function galleryColumns(width: number): { columns: number; cardWidth: number } {
  const room = Math.max(0, width - 2 * PADDING);
  const columns = Math.max(1, Math.floor((room + GAP) / (MIN_CARD + GAP)));
  const cardWidth = Math.min(MAX_CARD, (room - GAP * (columns - 1)) / columns);
  return { columns, cardWidth };
}

function useWidth(ref: RefObject<HTMLDivElement | null>): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    setWidth(element.clientWidth);
    const observer = new ResizeObserver(() => setWidth(element.clientWidth));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}

/** The gallery: rows of cards, only the rows near the viewport exist. */
export function Gallery({ scrollRef }: { scrollRef: RefObject<HTMLDivElement | null> }) {
  const { t } = useTranslation('tessel');
  const drops = useListRows();
  const flags = useListFlags();
  const now = useNow();
  const prefs = useLibraryState((state) => state.viewPrefs[state.view]);
  const activeTags = useLibraryState((state) => state.tagFilters);
  const card = cardOf(prefs);
  const { columns, cardWidth } = galleryColumns(useWidth(scrollRef));
  const rows = Math.ceil(drops.length / columns);
  const height = cardHeight(cardWidth, card);
  const virtualizer = useVirtualizer({
    count: rows,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => height,
    overscan: 1,
    gap: GAP,
    paddingStart: TOP,
    ...BATCHED_SCROLL,
  });
  useEffect(() => virtualizer.measure(), [virtualizer, height]);
  useScrollToActive(virtualizer, (index) => Math.floor(index / columns));
  return (
    <div
      className="gallery"
      role="list"
      aria-label={t('library.list.label')}
      style={{ height: virtualizer.getTotalSize() }}
    >
      {virtualizer.getVirtualItems().map((row) => (
        <div
          key={row.key}
          className="gallery__row"
          style={{
            height: row.size,
            transform: `translateY(${row.start}px)`,
            gridTemplateColumns: `repeat(${columns}, ${cardWidth}px)`,
          }}
        >
          {drops.slice(row.index * columns, (row.index + 1) * columns).map((drop) => (
            <div key={drop.id} role="listitem" className="gallery__cell">
              <GalleryCard
                drop={drop}
                card={card}
                now={now}
                selected={flags.selected.has(drop.id)}
                active={flags.activeId === drop.id}
                activeTags={activeTags}
                t={t}
              />
            </div>
          ))}
        </div>
      ))}
    </div>
  );
}
