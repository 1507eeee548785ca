import type { Drop } from '../../core/model/drop';
import type { Category } from '../../core/model/library';
import { collationKey } from './collationKey';
import { dropFacts } from './facts';
import { SortJob, type SortText } from './sortJob';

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

/** The text a drop is sorted by in a column other than `saved`; empty texts go last. */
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

// Texts and keys made once per drop object, per collator and column: every later sort of the
// same drops only compares. Categories depend on the category names, so they are kept per list.
const keptTexts = new WeakMap<object, Map<string, WeakMap<Drop, SortText>>>();

function textsFor(owner: object, column: string): WeakMap<Drop, SortText> {
  let columns = keptTexts.get(owner);
  if (!columns) {
    columns = new Map();
    keptTexts.set(owner, columns);
  }
  let texts = columns.get(column);
  if (!texts) {
    texts = new WeakMap();
    columns.set(column, texts);
  }
  return texts;
}

/** What each drop is sorted by in `column`, its key made once per drop object. */
export function sortTexts(column: SortColumn, context: SortContext): (drop: Drop) => SortText {
  if (column === 'saved') return (drop) => ({ text: drop.savedAt, key: drop.savedAt });
  const names = new Map(context.categories.map((category) => [category.slug, category.name]));
  const kept =
    column === 'categories'
      ? textsFor(context.categories, `${column}:${context.collator.resolvedOptions().locale}`)
      : textsFor(context.collator, column);
  return (drop) => {
    let known = kept.get(drop);
    if (!known) {
      const text = sortKey(drop, column, names);
      known = { text, key: collationKey(text, context.collator) };
      kept.set(drop, known);
    }
    return known;
  };
}

/** The sort of a whole list, to be run at once or a slice at a time. */
export function sortJob(drops: readonly Drop[], sort: Sort, context: SortContext): SortJob {
  return new SortJob({
    drops,
    column: sort.column,
    direction: sort.direction,
    categories: context.categories,
    collator: context.collator,
    text: sortTexts(sort.column, context),
  });
}

/**
 * The drops in the order of `sort`, at once. `saved` compares the ISO times; other columns
 * compare their texts as the collator does, empty texts after all others in both directions.
 * Ties go to the newer drop, then to the smaller id.
 */
export function sortDrops(
  drops: readonly Drop[],
  sort: Sort,
  context: SortContext,
): readonly Drop[] {
  const job = sortJob(drops, sort, context);
  job.run(Infinity);
  return job.result as readonly Drop[];
}
