import type { Drop } from '../../core/model/drop';
import { effectiveCategories } from './categories';
import { dropFacts } from './facts';
import { rangeStart } from './timeRange';

export const FILTER_FIELDS = [
  'platform',
  'category',
  'project',
  'tag',
  'type',
  'site',
  'addedBy',
  'saved',
  'favorite',
  'ext',
] as const;
export type FilterField = (typeof FILTER_FIELDS)[number];

export type FilterOperator = 'is' | 'is_not' | '';

export interface FilterRule {
  id: string;
  type: 'rule';
  /** One field name; rules on other fields take no part. */
  path: string;
  /** Empty while the rule is unfinished. */
  operator: FilterOperator;
  value: string[];
  negated?: boolean;
}

export interface FilterGroup {
  id: 'root';
  type: 'group';
  combinator: 'and';
  rules: FilterRule[];
}

export const EMPTY_FILTERS: FilterGroup = {
  id: 'root',
  type: 'group',
  combinator: 'and',
  rules: [],
};

function isField(path: string): path is FilterField {
  return (FILTER_FIELDS as readonly string[]).includes(path);
}

/** The rules that take part: a known field and an operator. */
export function activeRules(group: FilterGroup): FilterRule[] {
  return group.rules.filter((rule) => isField(rule.path) && rule.operator !== '');
}

/** A time range takes part, so the list changes as the clock moves. */
export function measuresTime(group: FilterGroup): boolean {
  return activeRules(group).some((rule) => rule.path === 'saved' && rule.value.length > 0);
}

export type Match = (drop: Drop) => boolean;

function anyOf(values: readonly string[], list: readonly string[]): boolean {
  return list.some((item) => values.includes(item));
}

function matcher(
  field: FilterField,
  values: string[],
  slugs: ReadonlySet<string>,
  now: number,
): Match {
  switch (field) {
    case 'platform':
      return (drop) => values.includes(drop.platform);
    case 'category':
      return (drop) => anyOf(values, effectiveCategories(drop, slugs));
    case 'project':
      return (drop) => anyOf(values, drop.projectIds);
    case 'tag':
      return (drop) => anyOf(values, drop.tags);
    case 'type':
      return (drop) =>
        values.includes(dropFacts(drop).type) ||
        (values.includes('files') && (drop.kind === 'file' || drop.kind === 'image'));
    case 'site':
      return (drop) => values.includes(dropFacts(drop).site ?? '');
    case 'addedBy':
      return (drop) => drop.addedBy !== null && values.includes(drop.addedBy.id);
    case 'saved': {
      const starts = values.map((range) => rangeStart(range, now)).filter((ms) => ms !== null);
      return (drop) => starts.some((start) => dropFacts(drop).savedMs >= start);
    }
    case 'favorite':
      return (drop) => drop.favorite && values.includes('yes');
    case 'ext':
      return (drop) => values.includes(dropFacts(drop).ext ?? '');
  }
}

/**
 * One test that holds when every test holds, made so that a test on each of 100,000 drops costs
 * no more calls than it must.
 */
export function allOf(tests: readonly Match[]): Match {
  const [first, second] = tests;
  if (!first) return () => true;
  if (!second) return first;
  if (tests.length === 2) return (drop) => first(drop) && second(drop);
  return (drop) => {
    for (const test of tests) if (!test(drop)) return false;
    return true;
  };
}

/**
 * One test for the whole filter tree: every condition must hold; a condition holds when any of
 * its values matches, inverted by `is_not` or by `negated` (not both); one without values holds.
 */
export function compileFilters(
  group: FilterGroup,
  slugs: ReadonlySet<string>,
  now: number,
): Match | null {
  const tests = activeRules(group)
    .filter((rule) => rule.value.length > 0)
    .map((rule) => {
      const matches = matcher(rule.path as FilterField, rule.value, slugs, now);
      const inverted = (rule.operator === 'is_not') !== Boolean(rule.negated);
      return inverted ? (drop: Drop) => !matches(drop) : matches;
    });
  return tests.length === 0 ? null : allOf(tests);
}

/** Search, filters, tag chips or unread-only narrow the list. */
export function isNarrowed(state: {
  query: string;
  filters: FilterGroup;
  tagFilters: readonly string[];
  unreadOnly: boolean;
}): boolean {
  return (
    state.query.trim() !== '' ||
    activeRules(state.filters).some((rule) => rule.value.length > 0) ||
    state.tagFilters.length > 0 ||
    state.unreadOnly
  );
}
