import { ArrowDownUp, CheckSquare, LayoutGrid, List } from 'lucide-react';
import { DropdownMenu, ToggleGroup } from 'radix-ui';
import { useTranslation } from 'react-i18next';
import {
  useDeferredCounts,
  useViewTally,
  useLibrary,
  useLibraryState,
  useVisibleCount,
} from '../LibraryContext';
import { isNarrowed } from '../derive/filters';
import { SORT_CHOICES, sortText } from '../derive/sort';
import { viewLabel } from '../labels/viewLabel';
import type { Layout } from '../prefs/viewPrefs';
import type { Category, Project } from '../../core/model/library';
import type { Changes } from '../changes/createChanges';
import { TAG_MAX_LENGTH, normaliseTag } from '../../core/model/tags';
import { viewParts, type ViewKey } from '../derive/viewKey';
import { renameStep, type TagDialog } from '../tags/tagDialog';
import { ViewTitle, type TitleRename } from './ViewTitle';

/** What renames a category, project or tag from its view's title. */
export interface HeaderRenames {
  changes: Pick<Changes, 'renameCategory' | 'updateProject' | 'renameTag'>;
  /** A tag renamed onto one that is carried asks to merge first. */
  onTagDialog(dialog: TagDialog): void;
}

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

function titleRename(
  view: ViewKey,
  { categories, projects }: { categories: readonly Category[]; projects: readonly Project[] },
  renames: HeaderRenames | undefined,
  carried: (tag: string) => boolean,
): TitleRename | undefined {
  const parts = viewParts(view);
  if (!renames) return undefined;
  const { changes } = renames;
  switch (parts.family) {
    case 'category': {
      const category = categories.find((c) => c.slug === parts.value);
      if (!category) return undefined;
      const onSave = (name: string) => void changes.renameCategory(category.slug, name);
      return { value: category.name, maxLength: 64, onSave };
    }
    case 'project': {
      const project = projects.find((p) => p.id === parts.value);
      if (!project) return undefined;
      const onSave = (name: string) => void changes.updateProject(project.id, { name });
      return { value: project.name, maxLength: 80, onSave };
    }
    case 'tag': {
      const from = parts.value;
      const onSave = (typed: string) => {
        const step = renameStep(from, normaliseTag(typed), carried);
        if (step?.kind === 'confirmMerge') renames.onTagDialog(step);
        else if (step) void changes.renameTag(step.from, step.to);
      };
      // Room for the marks a typed tag may carry before it is normalised.
      return { value: from, maxLength: TAG_MAX_LENGTH + 8, onSave };
    }
    default:
      return undefined;
  }
}

/** The view's name and count, with the sort, layout and select controls. */
export function ViewHeader({ renames }: { renames?: HeaderRenames }) {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const view = useLibraryState((state) => state.view);
  const categories = useLibraryState((state) => state.categories);
  const projects = useLibraryState((state) => state.projects);
  const narrowed = useLibraryState(isNarrowed);
  const selectMode = useLibraryState((state) => state.selectMode);
  const viewTotal = useViewTally().total;
  const tagCounts = useDeferredCounts().tags;
  const tagTotal = tagCounts.length;
  const rename = titleRename(view, { categories, projects }, renames, (tag) =>
    tagCounts.some(([name]) => name === tag),
  );
  const shown = useVisibleCount();
  const partial = useLibraryState((state) => state.partial && state.view !== 'trash');
  const label = viewLabel(view, { categories, projects }, t);
  const tagsPage = view === 'tags';
  // Not narrowed, the list is the whole view: its length is current while the pass over the
  // view may still be a render behind.
  const total = tagsPage ? tagTotal : narrowed ? viewTotal : shown;
  return (
    <header className="view-header">
      <div className="view-header__title">
        <ViewTitle key={view} label={label} rename={rename} />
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
