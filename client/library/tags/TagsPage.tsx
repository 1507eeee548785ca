import { Hash, MoreHorizontal, Search } from 'lucide-react';
import { DropdownMenu, ToggleGroup } from 'radix-ui';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDeferredCounts, useLibrary, useLibraryState } from '../LibraryContext';
import { searchTags, type TagOrder } from './tagSearch';

const BLOCK = 100;

/** The tag tools of the tag dialogs; a missing one is not offered. */
export interface TagHandlers {
  rename?(tag: string): void;
  merge?(tag: string): void;
  delete?(tag: string): void;
}

function TagMenu({ tag, handlers }: { tag: string; handlers: TagHandlers }) {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger asChild>
        <button
          type="button"
          className="icon-button tags-page__menu"
          aria-label={t('library.tagsPage.options', { tag })}
        >
          <MoreHorizontal size={14} aria-hidden="true" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content className="app-menu" align="end" sideOffset={4}>
          <DropdownMenu.Item
            className="app-menu__item"
            onSelect={() => library.openView(`tag:${tag}`)}
          >
            {t('library.tagsPage.open')}
          </DropdownMenu.Item>
          {(['rename', 'merge', 'delete'] as const).map(
            (action) =>
              handlers[action] && (
                <DropdownMenu.Item
                  key={action}
                  className="app-menu__item"
                  onSelect={() => handlers[action]?.(tag)}
                >
                  {t(`library.tagsPage.${action}`)}
                </DropdownMenu.Item>
              ),
          )}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}

/** Every tag with its count, searchable, in blocks of 100 rows as the page scrolls. */
export function TagsPage({ handlers }: { handlers: TagHandlers }) {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const tags = useDeferredCounts().tags;
  const searchRequest = useLibraryState((state) => state.searchRequest);
  const partial = useLibraryState((state) => state.partial);
  const [query, setQuery] = useState('');
  const [order, setOrder] = useState<TagOrder>('mostUsed');
  const [blocks, setBlocks] = useState(1);
  const sentinel = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const list = searchTags(tags, query, order);
  const shown = list.slice(0, blocks * BLOCK);

  // Here the search keys look for tags instead of opening the palette.
  const firstRequest = useRef(searchRequest);
  useEffect(() => {
    if (searchRequest !== firstRequest.current) input.current?.focus();
  }, [searchRequest]);

  useEffect(() => {
    const element = sentinel.current;
    if (!element) return;
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) setBlocks((n) => n + 1);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [shown.length]);

  return (
    <div className="tags-page">
      <div className="tags-page__tools">
        <label className="search-box">
          <Search size={14} aria-hidden="true" />
          <input
            ref={input}
            type="search"
            placeholder={t('library.tagsPage.search')}
            aria-label={t('library.tagsPage.search')}
            value={query}
            onChange={(event) => {
              setQuery(event.target.value);
              setBlocks(1);
            }}
          />
        </label>
        <ToggleGroup.Root
          type="single"
          className="segmented segmented--text"
          value={order}
          onValueChange={(value) => value && setOrder(value as TagOrder)}
        >
          <ToggleGroup.Item className="segmented__item" value="mostUsed">
            {t('library.tagsPage.mostUsed')}
          </ToggleGroup.Item>
          <ToggleGroup.Item className="segmented__item" value="aToZ">
            {t('library.tagsPage.aToZ')}
          </ToggleGroup.Item>
        </ToggleGroup.Root>
      </div>
      {list.length === 0 ? (
        <p className="tags-page__none" role="status">
          {partial
            ? t('library.empty.loading')
            : tags.length === 0
              ? t('library.tagsPage.none')
              : t('library.tagsPage.noMatch')}
        </p>
      ) : (
        <ul className="tags-page__list">
          {shown.map(([tag, count]) => (
            <li key={tag} className="tags-page__row">
              <button
                type="button"
                className="tags-page__open"
                onClick={() => library.openView(`tag:${tag}`)}
              >
                <Hash size={14} aria-hidden="true" />
                <span className="tags-page__name">{tag}</span>
                <span className="tags-page__count">{t('library.tagsPage.count', { count })}</span>
              </button>
              <TagMenu tag={tag} handlers={handlers} />
            </li>
          ))}
        </ul>
      )}
      {shown.length < list.length && <div ref={sentinel} className="tags-page__more" />}
    </div>
  );
}
