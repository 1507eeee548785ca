import { Tags, X } from 'lucide-react';
import { Popover } from 'radix-ui';
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  useDeferredCounts,
  useViewTally,
  useLibrary,
  useLibraryState,
  useOutcome,
  useListRows,
} from '../LibraryContext';
import { candidateTags, chipsThatFit, tagUses } from './quickChips';
import { PopoverSearch } from './PopoverSearch';

const MENU_ROWS = 200;
const NO_USES: [string, number][] = [];

/** The menu's rows, made only while it is open: a large library has hundreds of tags. */
function TagMenuOptions() {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const tags = useDeferredCounts().tags;
  const active = useLibraryState((state) => state.tagFilters);
  const [search, setSearch] = useState('');
  const needle = search.trim().toLowerCase().replace(/^#+/, '');
  const shown = (needle ? tags.filter(([tag]) => tag.includes(needle)) : tags).slice(0, MENU_ROWS);
  return (
    <>
      <PopoverSearch label={t('library.tagsPage.search')} value={search} onChange={setSearch} />
      <div className="filter-popover__options">
        {shown.length === 0 && <p className="tag-menu__none">{t('library.chips.noTags')}</p>}
        {shown.map(([tag, uses]) => (
          <label key={tag} className="filter-option">
            <input
              type="checkbox"
              checked={active.includes(tag)}
              onChange={() => library.toggleTagFilter(tag)}
            />
            <span className="filter-option__label">#{tag}</span>
            <span className="filter-option__count">{uses.toLocaleString()}</span>
          </label>
        ))}
      </div>
    </>
  );
}

function AllTagsMenu({ count }: { count: number }) {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  return (
    <Popover.Root>
      <Popover.Trigger asChild>
        <button type="button" className="quick-chip quick-chip--menu" data-filter-chip>
          <Tags size={12} aria-hidden="true" />
          {t('library.chips.allTags', { count })}
        </button>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content
          className="popover tag-menu"
          aria-label={t('library.chips.allTags', { count })}
          align="start"
          sideOffset={4}
          data-filter-chip
        >
          <TagMenuOptions />
          <Popover.Close asChild>
            <button
              type="button"
              className="tag-menu__footer"
              onClick={() => library.openView('tags')}
            >
              {t('library.chips.openTagsPage')}
            </button>
          </Popover.Close>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}

/** The "New" chip, the tag chips that fit, and the menu of every tag. */
export function QuickChips() {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const visible = useListRows();
  const unreadOnly = useLibraryState((state) => state.unreadOnly);
  const active = useLibraryState((state) => state.tagFilters);
  const allTags = useDeferredCounts().tags.length;
  const uses = useOutcome(tagUses(visible), NO_USES);
  const candidates = useMemo(() => candidateTags(uses, active), [uses, active]);
  const { unread } = useViewTally();
  const showNew = (unread > 0 && visible.length > 0) || unreadOnly;

  const rowRef = useRef<HTMLDivElement>(null);
  const measureRef = useRef<HTMLDivElement>(null);
  const [fit, setFit] = useState(candidates.length);
  useLayoutEffect(() => {
    const row = rowRef.current;
    const measure = measureRef.current;
    if (!row || !measure) return;
    const update = () => {
      const widths = [...measure.children].map((chip) => (chip as HTMLElement).offsetWidth);
      const newWidth = showNew ? (widths.shift() ?? 0) : null;
      setFit(chipsThatFit(widths, row.clientWidth, newWidth, active.length));
    };
    update();
    const observer = new ResizeObserver(update);
    observer.observe(row);
    return () => observer.disconnect();
  }, [candidates, showNew, active.length, unread]);

  const shown = candidates.slice(0, fit);
  const newChip = (
    <button
      type="button"
      className="quick-chip quick-chip--new"
      data-active={unreadOnly || undefined}
      aria-pressed={unreadOnly}
      onClick={library.toggleUnreadOnly}
    >
      <span className="quick-chip__dot" aria-hidden="true" />
      {t('library.chips.new', { count: unread })}
    </button>
  );
  return (
    <div className="quick-chips" ref={rowRef}>
      <div className="quick-chips__measure" ref={measureRef} aria-hidden="true">
        {showNew && <span className="quick-chip">{t('library.chips.new', { count: unread })}</span>}
        {candidates.map((tag) => (
          <span key={tag} className="quick-chip">
            #{tag}
            {active.includes(tag) && <X size={12} />}
          </span>
        ))}
      </div>
      {showNew && newChip}
      {shown.map((tag) => {
        const on = active.includes(tag);
        return (
          <button
            key={tag}
            type="button"
            className="quick-chip"
            data-active={on || undefined}
            aria-pressed={on}
            aria-label={on ? t('library.chips.removeTag', { tag }) : undefined}
            onClick={() => library.toggleTagFilter(tag)}
          >
            #{tag}
            {on && <X size={12} aria-hidden="true" />}
          </button>
        );
      })}
      {allTags > shown.length && visible.length > 0 && <AllTagsMenu count={allTags} />}
    </div>
  );
}
