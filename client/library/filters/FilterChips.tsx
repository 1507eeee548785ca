import { ListFilter, Star } from 'lucide-react';
import { DropdownMenu } from 'radix-ui';
import { useCallback, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { focusIsLost } from '../../core/ui/focus';
import { useLibraryState } from '../LibraryContext';
import { FILTER_FIELDS, type FilterField, type FilterGroup } from '../derive/filters';
import type { ViewKey } from '../derive/viewKey';
import { selectViewDrops } from '../derive/visible';
import { filterOptions, type FilterOptions } from './filterOptions';
import { chipRule, withFieldValues, withNewRule, withoutRule, withRule } from './filterRules';
import { RuleChip } from './RuleChip';

export interface FilterChipsProps {
  /** The view whose drops the options are counted from. */
  view: ViewKey;
  filters: FilterGroup;
  onFilters(filters: FilterGroup): void;
  /** The fields shown as chips before any is added through the "Filter" menu. */
  readyMade: readonly FilterField[];
  /** The favourite switch beside them. */
  favoriteSwitch: boolean;
  /** The clear button, when it is to be shown. */
  onClear?(): void;
}

/** Ready-made filter chips, the "Filter" menu and the chips of the rules it added. */
export function FilterChips(props: FilterChipsProps) {
  const { view, filters, onFilters, readyMade } = props;
  const { t } = useTranslation('tessel');
  const drops = useLibraryState((state) => state.drops);
  const trash = useLibraryState((state) => state.trash);
  const categories = useLibraryState((state) => state.categories);
  const projects = useLibraryState((state) => state.projects);
  const sharedWorkspace = useLibraryState((state) => state.sharedWorkspace);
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
  const nameOf = (field: string) => (value: string) => {
    if (field === 'category') return categories.find((c) => c.slug === value)?.name;
    if (field === 'project') return projects.find((p) => p.id === value)?.name;
    if (field === 'addedBy') return drops.find((d) => d.addedBy?.id === value)?.addedBy?.name;
    return undefined;
  };
  const readyRules = new Set(readyMade.map((field) => chipRule(filters, field)));
  const favorite = chipRule(filters, 'favorite');
  const freeRules = filters.rules.filter(
    (rule) =>
      !readyRules.has(rule) &&
      rule !== favorite &&
      (FILTER_FIELDS as readonly string[]).includes(rule.path),
  );
  const addable = FILTER_FIELDS.filter(
    (field) => !readyMade.includes(field) && field !== 'favorite' && options[field]?.length,
  );
  return (
    <>
      {readyMade.map((field) => (
        <RuleChip
          key={field}
          field={field}
          options={options[field] ?? []}
          rule={chipRule(filters, field)}
          onOpenChange={onOpenChange}
          nameOf={nameOf(field)}
          onValues={(values) => onFilters(withFieldValues(filters, field, values))}
        />
      ))}
      {props.favoriteSwitch && (
        <button
          type="button"
          className="filter-chip filter-chip__button"
          data-filter-chip
          data-active={favorite?.value.includes('yes') || undefined}
          aria-pressed={Boolean(favorite?.value.includes('yes'))}
          onClick={() => onFilters(withFieldValues(filters, 'favorite', favorite ? [] : ['yes']))}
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
          onValues={(value) => onFilters(withRule(filters, rule.id, { value }))}
          onOperator={(operator) => onFilters(withRule(filters, rule.id, { operator }))}
          onRemove={removing(() => onFilters(withoutRule(filters, rule.id)))}
        />
      ))}
      {view !== 'trash' && (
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
                    onFilters(group);
                  }}
                >
                  {t(`library.filters.fields.${field}`)}
                </DropdownMenu.Item>
              ))}
            </DropdownMenu.Content>
          </DropdownMenu.Portal>
        </DropdownMenu.Root>
      )}
      {props.onClear && (
        <button
          type="button"
          className="toolbar-button toolbar-button--quiet"
          onClick={removing(props.onClear)}
        >
          {t('library.filters.clear')}
        </button>
      )}
    </>
  );
}
