import type { Drop } from '../../core/model/drop';
import { isNewestFirst } from '../../core/model/dropOrder';
import type { Category } from '../../core/model/library';
import { dropFacts } from './facts';

export const SORT_COLUMNS = ['saved', 'title', 'platform', 'author', 'categories'] as const;
export type SortColumn = (typeof SORT_COLUMNS)[number];
export type SortDirection = 'asc' | 'desc';

export interface Sort {
  column: SortColumn;
  direction: SortDirection;
}

export const DEFAULT_SORT: Sort = { column: 'saved', direction: 'desc' };

/** The sort menu, in order. */
export const SORT_CHOICES: readonly Sort[] = [
  { column: 'saved', direction: 'desc' },
  { column: 'saved', direction: 'asc' },
  { column: 'title', direction: 'asc' },
  { column: 'title', direction: 'desc' },
  { column: 'platform', direction: 'asc' },
  { column: 'author', direction: 'asc' },
];

export function isDefaultSort(sort: Sort): boolean {
  return sort.column === DEFAULT_SORT.column && sort.direction === DEFAULT_SORT.direction;
}

export function sameSort(a: Sort, b: Sort): boolean {
  return a.column === b.column && a.direction === b.direction;
}

function defaultDirection(column: SortColumn): SortDirection {
  return column === 'saved' ? 'desc' : 'asc';
}

/** A new column starts in its own direction, then reverses, then the default sort returns. */
export function nextSort(current: Sort, column: SortColumn): Sort {
  if (current.column !== column) return { column, direction: defaultDirection(column) };
  if (current.direction === defaultDirection(column)) {
    return { column, direction: current.direction === 'asc' ? 'desc' : 'asc' };
  }
  return DEFAULT_SORT;
}

export function sortText(sort: Sort): string {
  return `${sort.column}-${sort.direction}`;
}

/** Stored text such as `title-asc`; anything else is the default sort. */
export function parseSort(text: unknown): Sort {
  if (typeof text !== 'string') return DEFAULT_SORT;
  const [column, direction, ...rest] = text.split('-');
  if (
    rest.length > 0 ||
    !(SORT_COLUMNS as readonly string[]).includes(column ?? '') ||
    (direction !== 'asc' && direction !== 'desc')
  ) {
    return DEFAULT_SORT;
  }
  return { column: column as SortColumn, direction };
}

export interface SortContext {
  categories: readonly Category[];
  collator: Intl.Collator;
}

/** The key a drop is sorted by in a column other than `saved`; empty keys go last. */
export function sortKey(
  drop: Drop,
  column: SortColumn,
  names: ReadonlyMap<string, string>,
): string {
  switch (column) {
    case 'title': {
      const title = dropFacts(drop).title;
      return title.source === 'url' ? '' : title.text;
    }
    case 'platform':
      return drop.platform;
    case 'author': {
      const author = drop.author?.name || drop.author?.handle;
      if (author) return author;
      return drop.slack?.channelId === 'agent' ? (drop.addedBy?.name ?? '') : '';
    }
    case 'categories':
      return drop.categories.map((slug) => names.get(slug) ?? slug).join(', ');
    case 'saved':
      return drop.savedAt;
  }
}

function byIdAscending(a: Drop, b: Drop): number {
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

function bySavedDesc(a: Drop, b: Drop): number {
  return a.savedAt > b.savedAt ? -1 : a.savedAt < b.savedAt ? 1 : byIdAscending(a, b);
}

/** Whether the drops stand in `compare`'s order already: one walk, at a fraction of a sort. */
function inOrder(drops: readonly Drop[], compare: (a: Drop, b: Drop) => number): boolean {
  for (let index = 1; index < drops.length; index += 1) {
    if (compare(drops[index - 1] as Drop, drops[index] as Drop) > 0) return false;
  }
  return true;
}

function bySavedAsc(a: Drop, b: Drop): number {
  return a.savedAt < b.savedAt ? -1 : a.savedAt > b.savedAt ? 1 : byIdAscending(a, b);
}

/**
 * The drops in the order of `sort`. `saved` compares the ISO times; other columns compare their
 * keys with the collator, empty keys after all others in both directions. Ties go to the newer
 * drop, then to the smaller id.
 */
export function sortDrops(drops: readonly Drop[], sort: Sort, context: SortContext): Drop[] {
  const sign = sort.direction === 'asc' ? 1 : -1;
  if (sort.column === 'saved') {
    // Lists come newest first from the service, and loading notes it as it walks them.
    if (sign < 0) return isNewestFirst(drops) ? [...drops] : [...drops].sort(bySavedDesc);
    return inOrder(drops, bySavedAsc) ? [...drops] : [...drops].sort(bySavedAsc);
  }
  const names = new Map(context.categories.map((category) => [category.slug, category.name]));
  const compare = context.collator.compare;
  const keyed = drops.map((drop) => ({ drop, key: sortKey(drop, sort.column, names) }));
  keyed.sort((a, b) => {
    if (a.key === '' || b.key === '') {
      if (a.key !== b.key) return a.key === '' ? 1 : -1;
    } else {
      const order = compare(a.key, b.key);
      if (order !== 0) return order * sign;
    }
    return bySavedDesc(a.drop, b.drop);
  });
  return keyed.map((entry) => entry.drop);
}
