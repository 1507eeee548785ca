import { ListFilter, Star } from 'lucide-react';
import { DropdownMenu } from 'radix-ui';
import { useCallback, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { focusIsLost } from '../../core/ui/focus';
import { useLibrary, useLibraryState } from '../LibraryContext';
import { activeRules, FILTER_FIELDS, isNarrowed, type FilterField } from '../derive/filters';
import { filterOptions, type FilterOptions } from './filterOptions';
import { viewParts } from '../derive/viewKey';
import { selectViewDrops } from '../derive/visible';
import { chipRule, withFieldValues, withNewRule, withoutRule, withRule } from './filterRules';
import { RuleChip } from './RuleChip';

const READY_MADE: readonly FilterField[] = ['platform', 'type'];

/** The ready-made chips, the "Filter" menu and the chips of the rules it added. */
export function FilterBar() {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const view = useLibraryState((state) => state.view);
  const drops = useLibraryState((state) => state.drops);
  const trash = useLibraryState((state) => state.trash);
  const categories = useLibraryState((state) => state.categories);
  const projects = useLibraryState((state) => state.projects);
  const sharedWorkspace = useLibraryState((state) => state.sharedWorkspace);
  const filters = useLibraryState((state) => state.filters);
  const narrowed = useLibraryState(isNarrowed);
  const [opened, setOpened] = useState<string | null>(null);
  const filterButton = useRef<HTMLButtonElement>(null);
  // A chip's remove button, or Clear filters, goes with what it removed: the focus it had moves
  // on to the Filter button.
  const removing = (remove: () => void) => () => {
    remove();
    requestAnimationFrame(() => {
      if (focusIsLost()) filterButton.current?.focus();
    });
  };
  // Counting every value of every field is a pass over the whole view: done only while a
  // pop-over or the menu is open.
  const [openMenus, setOpenMenus] = useState(0);
  const onOpenChange = useCallback(
    (open: boolean) => setOpenMenus((n) => Math.max(0, n + (open ? 1 : -1))),
    [],
  );
  const options = useMemo<FilterOptions>(
    () =>
      openMenus > 0 || opened !== null
        ? filterOptions({
            view,
            viewDrops: selectViewDrops({ drops, trash, view, categories }),
            categories,
            projects,
            sharedWorkspace,
          })
        : {},
    [openMenus, opened, view, drops, trash, categories, projects, sharedWorkspace],
  );
  const family = viewParts(view).family;
  const nameOf = (field: string) => (value: string) => {
    if (field === 'category') return categories.find((c) => c.slug === value)?.name;
    if (field === 'project') return projects.find((p) => p.id === value)?.name;
    if (field === 'addedBy') return drops.find((d) => d.addedBy?.id === value)?.addedBy?.name;
    return undefined;
  };
  const readyRules = new Set(READY_MADE.map((field) => chipRule(filters, field)));
  const favorite = chipRule(filters, 'favorite');
  const freeRules = filters.rules.filter(
    (rule) =>
      !readyRules.has(rule) &&
      rule !== favorite &&
      (FILTER_FIELDS as readonly string[]).includes(rule.path),
  );
  const addable = FILTER_FIELDS.filter(
    (field) => !READY_MADE.includes(field) && field !== 'favorite' && options[field]?.length,
  );
  const readyMade = READY_MADE.filter((field) => field !== 'platform' || family !== 'platform');
  return (
    <div className="filter-bar">
      {readyMade.map((field) => (
        <RuleChip
          key={field}
          field={field}
          options={options[field] ?? []}
          rule={chipRule(filters, field)}
          onOpenChange={onOpenChange}
          nameOf={nameOf(field)}
          onValues={(values) => library.setFilters(withFieldValues(filters, field, values))}
        />
      ))}
      {family !== 'favorites' && (
        <button
          type="button"
          className="filter-chip filter-chip__button"
          data-filter-chip
          data-active={favorite?.value.includes('yes') || undefined}
          aria-pressed={Boolean(favorite?.value.includes('yes'))}
          onClick={() =>
            library.setFilters(withFieldValues(filters, 'favorite', favorite ? [] : ['yes']))
          }
        >
          <Star size={12} aria-hidden="true" />
          <span className="filter-chip__field">{t('library.filters.fields.favorite')}</span>
        </button>
      )}
      {freeRules.map((rule) => (
        <RuleChip
          key={rule.id}
          field={rule.path as FilterField}
          options={options[rule.path as FilterField] ?? []}
          rule={rule}
          defaultOpen={rule.id === opened}
          onOpenChange={(open) => {
            onOpenChange(open);
            if (!open && rule.id === opened) setOpened(null);
          }}
          nameOf={nameOf(rule.path)}
          onValues={(value) => library.setFilters(withRule(filters, rule.id, { value }))}
          onOperator={(operator) => library.setFilters(withRule(filters, rule.id, { operator }))}
          onRemove={removing(() => library.setFilters(withoutRule(filters, rule.id)))}
        />
      ))}
      {family !== 'trash' && (
        <DropdownMenu.Root modal={false} onOpenChange={onOpenChange}>
          <DropdownMenu.Trigger asChild>
            <button
              ref={filterButton}
              type="button"
              className="toolbar-button toolbar-button--quiet"
              data-filter-chip
            >
              <ListFilter size={14} aria-hidden="true" />
              <span>{t('library.filters.filter')}</span>
            </button>
          </DropdownMenu.Trigger>
          <DropdownMenu.Portal>
            <DropdownMenu.Content className="app-menu" align="start" sideOffset={4}>
              {addable.map((field) => (
                <DropdownMenu.Item
                  key={field}
                  className="app-menu__item"
                  onSelect={() => {
                    const { group, id } = withNewRule(filters, field);
                    setOpened(id);
                    library.setFilters(group);
                  }}
                >
                  {t(`library.filters.fields.${field}`)}
                </DropdownMenu.Item>
              ))}
            </DropdownMenu.Content>
          </DropdownMenu.Portal>
        </DropdownMenu.Root>
      )}
      {narrowed && activeRules(filters).length > 0 && (
        <button
          type="button"
          className="toolbar-button toolbar-button--quiet"
          onClick={removing(library.clearFilters)}
        >
          {t('library.filters.clear')}
        </button>
      )}
    </div>
  );
}
