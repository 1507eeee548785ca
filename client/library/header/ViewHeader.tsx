import { ArrowDownUp, CheckSquare, LayoutGrid, List } from 'lucide-react';
import { DropdownMenu, ToggleGroup } from 'radix-ui';
import { useTranslation } from 'react-i18next';
import {
  useDeferredCounts,
  useViewTally,
  useLibrary,
  useLibraryState,
  useVisible,
} from '../LibraryContext';
import { isNarrowed } from '../derive/filters';
import { SORT_CHOICES, sortText } from '../derive/sort';
import { viewLabel } from '../labels/viewLabel';
import type { Layout } from '../prefs/viewPrefs';

function SortMenu() {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const sort = useLibraryState((state) => state.sort);
  const current = sortText(sort);
  const known = SORT_CHOICES.some((choice) => sortText(choice) === current);
  const label = t('library.sort.label');
  const shown = known ? t(`library.sort.${current}`) : label;
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger asChild>
        {/* The name says what the button is for and still holds the words it shows. */}
        <button
          type="button"
          className="toolbar-button"
          aria-label={known ? `${label}: ${shown}` : label}
        >
          <ArrowDownUp size={14} aria-hidden="true" />
          <span>{shown}</span>
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content className="app-menu" align="end" sideOffset={4}>
          <DropdownMenu.RadioGroup
            value={current}
            onValueChange={(value) => {
              const choice = SORT_CHOICES.find((entry) => sortText(entry) === value);
              if (choice) library.setSort(choice);
            }}
          >
            {SORT_CHOICES.map((choice) => (
              <DropdownMenu.RadioItem
                key={sortText(choice)}
                className="app-menu__item"
                value={sortText(choice)}
              >
                <span className="app-menu__label">{t(`library.sort.${sortText(choice)}`)}</span>
                <DropdownMenu.ItemIndicator className="app-menu__check">
                  ✓
                </DropdownMenu.ItemIndicator>
              </DropdownMenu.RadioItem>
            ))}
          </DropdownMenu.RadioGroup>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}

function LayoutSwitch() {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const layout = useLibraryState((state) => state.layout);
  return (
    <ToggleGroup.Root
      type="single"
      className="segmented"
      aria-label={t('library.layout.label')}
      value={layout}
      onValueChange={(value) => value && library.setLayout(value as Layout)}
    >
      <ToggleGroup.Item
        className="segmented__item"
        value="table"
        aria-label={t('library.layout.table')}
        title={t('library.layout.table')}
      >
        <List size={15} aria-hidden="true" />
      </ToggleGroup.Item>
      <ToggleGroup.Item
        className="segmented__item"
        value="gallery"
        aria-label={t('library.layout.gallery')}
        title={t('library.layout.gallery')}
      >
        <LayoutGrid size={15} aria-hidden="true" />
      </ToggleGroup.Item>
    </ToggleGroup.Root>
  );
}

/** The view's name and count, with the sort, layout and select controls. */
export function ViewHeader() {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const view = useLibraryState((state) => state.view);
  const categories = useLibraryState((state) => state.categories);
  const projects = useLibraryState((state) => state.projects);
  const narrowed = useLibraryState(isNarrowed);
  const selectMode = useLibraryState((state) => state.selectMode);
  const viewTotal = useViewTally().total;
  const tagTotal = useDeferredCounts().tags.length;
  const shown = useVisible().length;
  const partial = useLibraryState((state) => state.partial && state.view !== 'trash');
  const label = viewLabel(view, { categories, projects }, t);
  const tagsPage = view === 'tags';
  // Not narrowed, the list is the whole view: its length is current while the pass over the
  // view may still be a render behind.
  const total = tagsPage ? tagTotal : narrowed ? viewTotal : shown;
  return (
    <header className="view-header">
      <div className="view-header__title">
        <h1 className="view-header__label">{label}</h1>
        <span className="view-header__count" aria-live="polite">
          {partial
            ? t('library.header.loading')
            : narrowed && !tagsPage
              ? t('library.header.shownOf', {
                  shown: shown.toLocaleString(),
                  total: total.toLocaleString(),
                })
              : total.toLocaleString()}
        </span>
      </div>
      {!tagsPage && (
        <div className="view-header__tools">
          <button
            type="button"
            className="toolbar-button"
            aria-pressed={selectMode}
            onClick={library.toggleSelectMode}
          >
            <CheckSquare size={14} aria-hidden="true" />
            <span>
              {selectMode ? t('library.header.doneSelecting') : t('library.header.selectMode')}
            </span>
          </button>
          <SortMenu />
          {view !== 'trash' && <LayoutSwitch />}
        </div>
      )}
    </header>
  );
}
