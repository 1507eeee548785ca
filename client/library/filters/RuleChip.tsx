import { ChevronDown, X } from 'lucide-react';
import { Popover } from 'radix-ui';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { FilterField, FilterRule } from '../derive/filters';
import type { FilterOption } from './filterOptions';
import { toggled } from './filterRules';
import { optionLabel } from './optionLabel';
import { PopoverSearch } from './PopoverSearch';

const SEARCH_FROM = 8;

interface Props {
  field: FilterField;
  options: FilterOption[];
  /** Absent for a ready-made chip that has no values yet. */
  rule: FilterRule | undefined;
  onValues(values: string[]): void;
  /** Free rules can be inverted and removed; ready-made chips only change their values. */
  onOperator?(operator: 'is' | 'is_not'): void;
  onRemove?(): void;
  defaultOpen?: boolean;
  /** Options are worked out only while some pop-over is open. */
  onOpenChange(open: boolean): void;
  /** Names of values whose options are not worked out yet. */
  nameOf(value: string): string | undefined;
}

/** A filter as a chip: its field and values, and a pop-over to change them. */
export function RuleChip(props: Props) {
  const { field, options, rule, onValues, onOperator, onRemove, defaultOpen, nameOf } = props;
  const { t } = useTranslation('tessel');
  const [search, setSearch] = useState('');
  const values = rule?.value ?? [];
  const single = field === 'saved';
  const fieldName = t(`library.filters.fields.${field}`);
  const byValue = new Map(options.map((option) => [option.value, option]));
  const summary = values
    .map((value) => optionLabel(field, byValue.get(value) ?? { value, name: nameOf(value) }, t))
    .join(', ');
  const inverted = rule?.operator === 'is_not';
  const needle = search.trim().toLowerCase();
  const shown = needle
    ? options.filter((option) => optionLabel(field, option, t).toLowerCase().includes(needle))
    : options;
  return (
    <Popover.Root defaultOpen={defaultOpen} onOpenChange={props.onOpenChange}>
      <span className="filter-chip" data-filter-chip data-active={values.length > 0 || undefined}>
        <Popover.Trigger asChild>
          <button type="button" className="filter-chip__button">
            <span className="filter-chip__field">{fieldName}</span>
            {values.length > 0 && (
              <span className="filter-chip__values">
                {inverted ? `${t('library.filters.isNot')} ` : ''}
                {summary}
              </span>
            )}
            <ChevronDown size={12} aria-hidden="true" />
          </button>
        </Popover.Trigger>
        {onRemove && (
          <button
            type="button"
            className="filter-chip__remove"
            aria-label={t('library.filters.remove')}
            onClick={onRemove}
          >
            <X size={12} aria-hidden="true" />
          </button>
        )}
      </span>
      <Popover.Portal>
        <Popover.Content
          className="popover filter-popover"
          aria-label={fieldName}
          align="start"
          sideOffset={4}
          data-filter-chip
        >
          {onOperator && (
            <div className="segmented segmented--text" role="group">
              {(['is', 'is_not'] as const).map((operator) => (
                <button
                  key={operator}
                  type="button"
                  className="segmented__item"
                  data-state={(rule?.operator ?? 'is') === operator ? 'on' : 'off'}
                  onClick={() => onOperator(operator)}
                >
                  {operator === 'is' ? t('library.filters.is') : t('library.filters.isNot')}
                </button>
              ))}
            </div>
          )}
          {options.length > SEARCH_FROM && (
            <PopoverSearch
              label={t('library.filters.search')}
              value={search}
              onChange={setSearch}
            />
          )}
          <div className="filter-popover__options" role="group" aria-label={fieldName}>
            {shown.map((option) => {
              const on = values.includes(option.value);
              return (
                <label key={option.value} className="filter-option">
                  <input
                    type={single ? 'radio' : 'checkbox'}
                    checked={on}
                    onChange={() =>
                      onValues(single ? (on ? [] : [option.value]) : toggled(values, option.value))
                    }
                  />
                  <span className="filter-option__label">{optionLabel(field, option, t)}</span>
                  {option.count !== undefined && (
                    <span className="filter-option__count">{option.count.toLocaleString()}</span>
                  )}
                </label>
              );
            })}
          </div>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
