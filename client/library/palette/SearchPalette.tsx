import { Search } from 'lucide-react';
import { Dialog, Tabs, VisuallyHidden } from 'radix-ui';
import {
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
  type KeyboardEvent,
} from 'react';
import { useTranslation } from 'react-i18next';
import { useMenuCommands } from '../../core/chrome/menu/MenuCommandsProvider';
import { platform } from '../../core/platform/platform';
import { useDeferredCounts, useLibrary, useLibraryState } from '../LibraryContext';
import { originalLink, openOriginal } from '../actions/openOriginal';
import { activeRules, EMPTY_FILTERS, type FilterGroup } from '../derive/filters';
import { insideOf } from '../derive/inside';
import { FilterChips } from '../filters/FilterChips';
import { platformName } from '../labels/viewLabel';
import { useNow } from '../layouts/useNow';
import { forgetSearch, readRecent, rememberSearch } from '../search';
import {
  dropFinds,
  jumpTargets,
  recentDrops,
  recentlySaved,
  recentSearches,
  type JumpTarget,
} from './paletteEntries';
import {
  choosable,
  paletteView,
  type PaletteAction,
  type PaletteOption,
  type PaletteTab,
} from './paletteOptions';
import { PaletteFooter } from './PaletteFooter';
import { PaletteList } from './PaletteList';
import { PalettePreview } from './PalettePreview';
import { takeToken, withTokenChip } from './tokens';
import { useInsideAnswer } from './useInsideAnswer';
import { usePaletteRanking } from './usePaletteRanking';
import './palette.css';

/** What the palette's actions need from the rest of the client. */
export interface PaletteCommands {
  /** Makes a project of that name (untitled with none) and opens it. */
  createProject?(name: string | null): void;
}

export interface SearchPaletteProps {
  commands: PaletteCommands;
  onClose(): void;
  /** Puts the focus back once the palette is gone. */
  restoreFocus(): void;
}

const WIDE = '(min-width: 960px)';
const READY_MADE = ['platform', 'type', 'tag', 'project'] as const;
const TABS: readonly PaletteTab[] = ['all', 'drops', 'actions'];

function subscribeWide(listener: () => void): () => void {
  const media = window.matchMedia?.(WIDE);
  media?.addEventListener('change', listener);
  return () => media?.removeEventListener('change', listener);
}

/** The window has room for the preview beside the results. */
function useWide(): boolean {
  return useSyncExternalStore(subscribeWide, () => window.matchMedia?.(WIDE).matches ?? false);
}

function jumpView(target: JumpTarget) {
  switch (target.kind) {
    case 'project':
      return `project:${target.project.id}` as const;
    case 'category':
      return `category:${target.category.slug}` as const;
    case 'platform':
      return `platform:${target.platform}` as const;
    case 'tag':
      return `tag:${target.tag}` as const;
  }
}

/** The letter of a key by its position, so Ctrl+L works on any keyboard layout. */
const isKey = (event: KeyboardEvent, letter: string) =>
  event.key.toLowerCase() === letter || event.code === `Key${letter.toUpperCase()}`;

/**
 * The search palette: local results at once, the inside search's finds as they stream in, chips
 * typed as tokens or picked, recent searches and drops, jumps to views and a few actions.
 */
export function SearchPalette({ commands, onClose, restoreFocus }: SearchPaletteProps) {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const menu = useMenuCommands();
  const [text, setText] = useState(() => library.store.getState().query);
  const [chips, setChips] = useState<FilterGroup>(EMPTY_FILTERS);
  const [tab, setTab] = useState<PaletteTab>('all');
  const [recent, setRecent] = useState(readRecent);
  // The row the user moved to; until then (and after each change of what is listed) the best.
  const [moved, setMoved] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);
  const caret = useRef<number | null>(null);
  const listId = useId();

  const drops = useLibraryState((state) => state.drops);
  const byId = useLibraryState((state) => state.byId);
  const categories = useLibraryState((state) => state.categories);
  const projects = useLibraryState((state) => state.projects);
  const counts = useDeferredCounts();
  const now = useNow();
  const wide = useWide();
  const query = text.trim();
  const searching = query !== '' || activeRules(chips).length > 0;
  const ranked = usePaletteRanking(drops, query);
  const inside = useInsideAnswer(query);

  const finds = useMemo(
    () => (searching ? dropFinds({ drops, byId, ranked, chips, categories, inside, now }) : []),
    [searching, drops, byId, ranked, chips, categories, inside, now],
  );
  const jumps = useMemo(
    () =>
      jumpTargets(query, {
        projects,
        categories,
        platforms: counts.platforms.map(([code]) => code),
        tags: counts.tags.map(([tag]) => tag),
        platformName: (code) => platformName(code, t),
      }),
    [query, projects, categories, counts, t],
  );
  const actions: Record<PaletteAction, boolean> = {
    newProject: commands.createProject !== undefined,
    importBookmarks: menu.enabled('importBookmarks', false),
    askAi: menu.enabled('askAi', false),
  };
  const view = paletteView({
    tab,
    searching,
    finds,
    insidePending: inside?.pending ?? query.length > 1,
    jumps,
    recentSearches: recentSearches(recent.searches),
    recentDrops: recentDrops(recent.drops, byId, now),
    recentlySaved: recentlySaved(drops),
    actions,
  });
  const options = choosable(view);
  const highlightedKey = options.some((option) => option.key === moved) ? moved : view.preferred;
  const highlighted = options.find((option) => option.key === highlightedKey) ?? null;
  const highlightedFind = highlighted?.kind === 'drop' ? highlighted.find : null;
  const link = highlightedFind ? originalLink(highlightedFind.drop) : null;

  useLayoutEffect(() => {
    if (caret.current === null || !input.current) return;
    input.current.setSelectionRange(caret.current, caret.current);
    caret.current = null;
  });

  const type = (next: string, at: number | null = null) => {
    setText(next);
    setMoved(null);
    caret.current = at;
  };
  const narrow = (next: FilterGroup) => {
    setChips(next);
    setMoved(null);
  };

  function runAction(action: PaletteAction): void {
    onClose();
    if (action === 'newProject') commands.createProject?.(query || null);
    else menu.run(action);
  }

  function choose(option: PaletteOption | null): void {
    if (!option) return;
    switch (option.kind) {
      case 'drop':
        rememberSearch(query);
        onClose();
        library.revealDrop(option.find.drop.id, false);
        return;
      case 'showAll':
        rememberSearch(query);
        onClose();
        library.openView('all');
        library.clearFilters();
        library.setFilters(chips);
        library.setQuery(query);
        if (inside) library.setInside(inside.query, insideOf(inside.results));
        return;
      case 'jump':
        onClose();
        library.openView(jumpView(option.target));
        return;
      case 'recentSearch':
        type(option.text, option.text.length);
        input.current?.focus();
        return;
      case 'forgetSearch':
        forgetSearch(option.text);
        setRecent(readRecent());
        return;
      case 'action':
        if (option.enabled) runAction(option.action);
        return;
    }
  }

  function move(delta: number): void {
    if (options.length === 0) return;
    const at = options.findIndex((option) => option.key === highlightedKey);
    const next = at < 0 ? (delta > 0 ? 0 : options.length - 1) : at + delta;
    const option = options[Math.min(options.length - 1, Math.max(0, next))];
    if (!option) return;
    setMoved(option.key);
    document.getElementById(`${listId}-${option.key}`)?.scrollIntoView({ block: 'nearest' });
  }

  function onKeyDown(event: KeyboardEvent<HTMLInputElement>): void {
    if (event.nativeEvent.isComposing) return;
    const mod = platform === 'macos' ? event.metaKey : event.ctrlKey;
    if ((event.key === ' ' || event.key === 'Enter') && !mod) {
      const target = event.currentTarget;
      const taken = takeToken(target.value, target.selectionStart ?? target.value.length);
      if (taken) {
        event.preventDefault();
        narrow(withTokenChip(chips, taken.chip));
        type(taken.text, taken.caret);
        return;
      }
    }
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      move(event.key === 'ArrowDown' ? 1 : -1);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      if (!mod) choose(highlighted);
      else if (highlightedFind) openOriginal(highlightedFind.drop);
    } else if (mod && isKey(event, 'l')) {
      event.preventDefault();
      if (link) navigator.clipboard?.writeText(link).catch(() => undefined);
    }
  }

  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="dialog-overlay" />
        <Dialog.Content
          className="palette"
          data-wide={wide || undefined}
          aria-describedby={undefined}
          onOpenAutoFocus={(event) => {
            event.preventDefault();
            input.current?.focus();
            input.current?.select();
          }}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            restoreFocus();
          }}
        >
          <VisuallyHidden.Root asChild>
            <Dialog.Title>{t('library.palette.title')}</Dialog.Title>
          </VisuallyHidden.Root>
          <div className="palette__search">
            <Search size={16} aria-hidden="true" />
            <input
              ref={input}
              className="palette__input"
              role="combobox"
              aria-label={t('library.palette.input')}
              aria-expanded="true"
              aria-controls={listId}
              aria-autocomplete="list"
              aria-activedescendant={highlighted ? `${listId}-${highlighted.key}` : undefined}
              placeholder={t('library.palette.input')}
              autoComplete="off"
              spellCheck={false}
              value={text}
              onChange={(event) => type(event.target.value)}
              onKeyDown={onKeyDown}
            />
          </div>
          <Tabs.Root
            className="palette__tabs"
            value={tab}
            onValueChange={(value) => {
              setTab(value as PaletteTab);
              setMoved(null);
            }}
          >
            <div className="palette__bar">
              <Tabs.List
                className="segmented segmented--text"
                aria-label={t('library.palette.tabs.label')}
              >
                {TABS.map((name) => (
                  <Tabs.Trigger key={name} value={name} className="segmented__item">
                    {t(`library.palette.tabs.${name}`)}
                  </Tabs.Trigger>
                ))}
              </Tabs.List>
              <div
                className="palette__chips filter-bar"
                role="group"
                aria-label={t('library.palette.chips')}
              >
                <FilterChips
                  view="all"
                  filters={chips}
                  onFilters={narrow}
                  readyMade={READY_MADE.filter(
                    (field) => field !== 'project' || projects.length > 0,
                  )}
                  favoriteSwitch={false}
                  onClear={activeRules(chips).length > 0 ? () => narrow(EMPTY_FILTERS) : undefined}
                />
              </div>
            </div>
            {TABS.map((name) => (
              <Tabs.Content key={name} value={name} className="palette__body" tabIndex={-1}>
                <PaletteList
                  id={listId}
                  view={view}
                  query={query}
                  highlighted={highlightedKey}
                  onHover={setMoved}
                  onChoose={choose}
                />
                {wide && <PalettePreview find={highlightedFind} query={query} />}
              </Tabs.Content>
            ))}
          </Tabs.Root>
          <PaletteFooter original={link !== null} />
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
