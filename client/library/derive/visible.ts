import type { Drop } from '../../core/model/drop';
import type { Category } from '../../core/model/library';
import { createSelector, lruMemoize, weakMapMemoize } from 'reselect';
import { categorySlugs } from './categories';
import { compileFilters, measuresTime, type FilterGroup } from './filters';
import type { Inside } from './inside';
import { isDefaultSort, sortDrops, type Sort, type SortColumn, type SortDirection } from './sort';
import type { TextRanker } from './textRank';
import { viewTest } from './view';
import type { ViewKey } from './viewKey';

/** The store fields the visible list is made from. */
export interface ListInput {
  drops: readonly Drop[];
  trash: readonly Drop[] | null;
  view: ViewKey;
  query: string;
  inside: Inside | null;
  filters: FilterGroup;
  tagFilters: readonly string[];
  unreadOnly: boolean;
  sort: Sort;
  keep: Readonly<Record<string, true>>;
  categories: readonly Category[];
}

const collators = new Map<string, Intl.Collator>();
function collatorFor(locale: string): Intl.Collator {
  let collator = collators.get(locale);
  if (!collator) {
    collator = new Intl.Collator(locale, { sensitivity: 'base', numeric: true });
    collators.set(locale, collator);
  }
  return collator;
}

/**
 * A whole list in one sort, kept per list, sort and category list, so that changing the view or
 * a filter only walks an order already made.
 */
const sortedList = weakMapMemoize(
  (
    drops: readonly Drop[],
    column: SortColumn,
    direction: SortDirection,
    categories: readonly Category[],
    locale: string,
  ): readonly Drop[] =>
    sortDrops(drops, { column, direction }, { categories, collator: collatorFor(locale) }),
);

export function baseList(input: Pick<ListInput, 'view' | 'drops' | 'trash'>): readonly Drop[] {
  return input.view === 'trash' ? (input.trash ?? []) : input.drops;
}

/** Pinned drops first, each part in its own order. */
function pinnedFirst(list: readonly Drop[], passes: (drop: Drop) => boolean = () => true): Drop[] {
  // One walk: a list of 100,000 drops costs more to walk than to test.
  const pinned: Drop[] = [];
  const rest: Drop[] = [];
  for (const drop of list) if (passes(drop)) (drop.pinnedAt ? pinned : rest).push(drop);
  return pinned.length === 0 ? rest : pinned.concat(rest);
}

/** The server's finds for the same query that passed the tests and are not ranked yet. */
function withInside(ranked: Drop[], kept: readonly Drop[], inside: Inside | null, query: string) {
  if (!inside || inside.query.trim() !== query || inside.ids.length === 0) return ranked;
  const keptById = new Map(kept.map((drop) => [drop.id, drop]));
  const present = new Set(ranked.map((drop) => drop.id));
  const extra = inside.ids.flatMap((id) => {
    const drop = present.has(id) ? undefined : keptById.get(id);
    if (drop) present.add(id);
    return drop ? [drop] : [];
  });
  return extra.length ? [...ranked, ...extra] : ranked;
}

/** The visible list, computed afresh. `now` measures the time ranges of the filters. */
export function computeVisible(input: ListInput, rank: TextRanker, locale: string, now: number) {
  const slugs = categorySlugs(input.categories);
  const query = input.query.trim();
  const inView = query && input.view === 'all' ? null : viewTest(input.view, slugs);
  const filter = compileFilters(input.filters, slugs, now);
  const { tagFilters, unreadOnly, keep } = input;
  const passes = (drop: Drop) =>
    (!inView || inView(drop)) &&
    (tagFilters.length === 0 || tagFilters.every((tag) => drop.tags.includes(tag))) &&
    (!unreadOnly || drop.reviewedAt === null || keep[drop.id] === true) &&
    (!filter || filter(drop));

  const base = baseList(input);
  const trash = input.view === 'trash';
  if (!query) {
    const { column, direction } = input.sort;
    const sorted = sortedList(base, column, direction, input.categories, locale);
    return trash ? sorted.filter(passes) : pinnedFirst(sorted, passes);
  }
  const kept = base.filter(passes);
  let list = withInside(rank(kept, query), kept, input.inside, query);
  if (!isDefaultSort(input.sort)) {
    list = sortDrops(list, input.sort, {
      categories: input.categories,
      collator: collatorFor(locale),
    });
  }
  return trash ? list : pinnedFirst(list);
}

// Lists of 100,000 drops are large: only the latest result of a selector is kept.
const LAST_ONLY = { memoize: lruMemoize, argsMemoize: lruMemoize };

/** The drops of the view alone, before search, chips and filters (the filter menus read it). */
export type ViewInput = Pick<ListInput, 'drops' | 'trash' | 'view' | 'categories'>;

export const selectViewDrops = createSelector(
  [
    (input: ViewInput) => baseList(input),
    (input: ViewInput) => input.view,
    (input: ViewInput) => input.categories,
  ],
  (base, view, categories) => base.filter(viewTest(view, categorySlugs(categories))),
  LAST_ONLY,
);

/** The list's inputs with the time its time ranges are measured against. */
export interface TimedListInput extends ListInput {
  clock: number;
}

/**
 * Everything the visible list depends on, and what ranks text; rebuilt when any input changes.
 * The clock counts only while a time range takes part.
 */
export function createVisibleSelector(rank: () => TextRanker, locale: () => string) {
  return createSelector(
    [
      (input: TimedListInput) => input.drops,
      (input: TimedListInput) => input.trash,
      (input: TimedListInput) => input.view,
      (input: TimedListInput) => input.query,
      (input: TimedListInput) => input.inside,
      (input: TimedListInput) => input.filters,
      (input: TimedListInput) => input.tagFilters,
      (input: TimedListInput) => input.unreadOnly,
      (input: TimedListInput) => input.sort,
      (input: TimedListInput) => input.keep,
      (input: TimedListInput) => input.categories,
      (input: TimedListInput) => (measuresTime(input.filters) ? input.clock : 0),
      () => rank(),
      () => locale(),
    ],
    (
      drops,
      trash,
      view,
      query,
      inside,
      filters,
      tagFilters,
      unreadOnly,
      sort,
      keep,
      categories,
      clock,
      ranker,
      lang,
    ) =>
      computeVisible(
        {
          drops,
          trash,
          view,
          query,
          inside,
          filters,
          tagFilters,
          unreadOnly,
          sort,
          keep,
          categories,
        },
        ranker,
        lang,
        clock,
      ),
    LAST_ONLY,
  );
}
