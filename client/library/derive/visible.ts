import type { Drop } from '../../core/model/drop';
import type { Category } from '../../core/model/library';
import { newestFirstIndex } from '../../core/model/dropOrder';
import { noteReplaced, replacedSince, withSwaps } from '../../core/model/replacedDrops';
import { createSelector, lruMemoize } from 'reselect';
import { categorySlugs } from './categories';
import { allOf, compileFilters, measuresTime, type FilterGroup, type Match } from './filters';
import type { Inside } from './inside';
import { isDefaultSort, type Sort } from './sort';
import { viewTest } from './view';
import { wholeListSort } from './wholeListSort';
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

/**
 * Orders the drops that match a query, best first, leaving out those that do not; null when it
 * cannot do so at once (the list then keeps showing what it showed).
 */
export type TextRanker = (drops: readonly Drop[], query: string) => readonly Drop[] | null;

/**
 * Sorts a whole list: the sorted list when it can be had at once, else null (the sort goes on
 * in later tasks, and the list is then worked out again).
 */
export type ListSorter = (
  drops: readonly Drop[],
  sort: Sort,
  categories: readonly Category[],
  locale: string,
) => readonly Drop[] | null;

const collators = new Map<string, Intl.Collator>();
export function collatorFor(locale: string): Intl.Collator {
  let collator = collators.get(locale);
  if (!collator) {
    collator = new Intl.Collator(locale, { sensitivity: 'base', numeric: true });
    collators.set(locale, collator);
  }
  return collator;
}

/** Sorts at once, whatever it takes: for short lists, and for measuring. */
export const sortAtOnce: ListSorter = (drops, sort, categories, locale) => {
  const job = wholeListSort(drops, sort, categories, collatorFor(locale));
  job.run(Infinity);
  return job.result;
};

/** Leaves a list in its own order. */
const keepOrder: ListSorter = (drops) => drops;

// One empty list, so that passes asked again for a Trash not fetched yet see the same list.
const NO_DROPS: readonly Drop[] = [];

export function baseList(input: Pick<ListInput, 'view' | 'drops' | 'trash'>): readonly Drop[] {
  return input.view === 'trash' ? (input.trash ?? NO_DROPS) : input.drops;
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
function withInside(
  ranked: readonly Drop[],
  kept: readonly Drop[],
  inside: Inside | null,
  query: string,
): readonly Drop[] {
  if (!inside || inside.query.trim() !== query || inside.ids.length === 0) return ranked;
  // A few ids against a long list: walk the list once, never index it.
  const wanted = new Set(inside.ids);
  for (const drop of ranked) wanted.delete(drop.id);
  if (wanted.size === 0) return ranked;
  const found = new Map<string, Drop>();
  for (const drop of kept) if (wanted.has(drop.id)) found.set(drop.id, drop);
  const extra = inside.ids.flatMap((id) => {
    const drop = found.get(id);
    found.delete(id);
    return drop ? [drop] : [];
  });
  return extra.length ? [...ranked, ...extra] : ranked;
}

/** What a drop must pass to be in the list: its view (unless searching everything), chips, filters. */
function listTests(input: ListInput, now: number): Match[] {
  const slugs = categorySlugs(input.categories);
  const inView = input.query.trim() && input.view === 'all' ? null : viewTest(input.view, slugs);
  const filter = compileFilters(input.filters, slugs, now);
  const { tagFilters, unreadOnly, keep } = input;
  const tests: Match[] = [];
  if (inView) tests.push(inView);
  if (tagFilters.length > 0)
    tests.push((drop) => tagFilters.every((tag) => drop.tags.includes(tag)));
  if (unreadOnly) tests.push((drop) => drop.reviewedAt === null || keep[drop.id] === true);
  if (filter) tests.push(filter);
  return tests;
}

/**
 * The list shown before, mended for a store list that differs from the one it was made from only
 * by replaced drops: null unless each replaced drop keeps its place (its time and pin in a list
 * sorted by time) and its standing against the tests, and nothing ranks text.
 */
function mendedVisible(
  input: ListInput,
  before: { input: ListInput; list: Drop[] },
  now: number,
): Drop[] | null {
  const same = (Object.keys(input) as (keyof ListInput)[]).every(
    (key) => key === 'drops' || input[key] === before.input[key],
  );
  if (!same || input.view === 'trash' || input.query.trim() || input.sort.column !== 'saved') {
    return null;
  }
  const swaps = replacedSince(input.drops, before.input.drops);
  if (!swaps) return null;
  const passes = allOf(listTests(input, now));
  const shown = new Map<Drop, Drop>();
  for (const [old, next] of swaps) {
    if (old.savedAt !== next.savedAt || !old.pinnedAt !== !next.pinnedAt) return null;
    const showing = passes(old);
    if (showing !== passes(next)) return null;
    if (showing) shown.set(old, next);
  }
  if (shown.size === 0) return before.list;
  const list = withSwaps(
    before.list,
    shown,
    isDefaultSort(input.sort) ? pinnedThenNewest(before.list) : undefined,
  );
  noteReplaced(list, before.list, shown);
  return list;
}

/** Finds a drop's place in a list of pinned drops and then the rest, each part newest first. */
function pinnedThenNewest(list: readonly Drop[]): (drop: Drop) => number {
  let low = 0;
  let high = list.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if ((list[middle] as Drop).pinnedAt) low = middle + 1;
    else high = middle;
  }
  const pinned = low;
  return (drop) =>
    drop.pinnedAt ? newestFirstIndex(list, drop, 0, pinned) : newestFirstIndex(list, drop, pinned);
}

/**
 * The visible list, computed afresh; null when the text ranking it needs cannot be done at
 * once. `now` measures the time ranges of the filters.
 */
export function computeVisible(
  input: ListInput,
  rank: TextRanker,
  locale: string,
  now: number,
  sorter: ListSorter = sortAtOnce,
): Drop[] | null {
  const query = input.query.trim();
  const tests = listTests(input, now);
  const passes = allOf(tests);

  const base = baseList(input);
  const trash = input.view === 'trash';
  if (!query) {
    const sorted = sorter(base, input.sort, input.categories, locale);
    if (!sorted) return null;
    return trash ? sorted.filter(passes) : pinnedFirst(sorted, passes);
  }
  // Nothing to narrow: the list itself, so that what the search keeps per list is kept.
  const kept = tests.length > 0 ? base.filter(passes) : base;
  const ranked = rank(kept, query);
  if (!ranked) return null;
  let list: readonly Drop[] | null = withInside(ranked, kept, input.inside, query);
  if (!isDefaultSort(input.sort)) list = sorter(list, input.sort, input.categories, locale);
  if (!list) return null;
  return trash ? [...list] : pinnedFirst(list);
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
 * The clock counts only while a time range takes part. While the ranking of a query has to wait,
 * the list shown before stays.
 */
export function createVisibleSelector(
  rank: () => TextRanker,
  locale: () => string,
  /** Raised each time a ranking or sort that had to wait is done: the list is then made again. */
  ranked: () => number,
  sorter: ListSorter = sortAtOnce,
) {
  let shown: Drop[] | null = null;
  // What the list shown was made from, while it can be mended rather than made again.
  let madeFrom: { input: ListInput; clock: number; list: Drop[] } | null = null;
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
      () => ranked(),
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
      _ranked,
      ranker,
      lang,
    ) => {
      const input = {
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
      };
      const mended =
        madeFrom && madeFrom.clock === clock ? mendedVisible(input, madeFrom, clock) : null;
      const made = mended ?? computeVisible(input, ranker, lang, clock, sorter);
      madeFrom = made ? { input, clock, list: made } : null;
      // Until then, the list shown before; with none, the view in the list's own order.
      const list =
        made ??
        shown ??
        (computeVisible({ ...input, query: '' }, ranker, lang, clock, keepOrder) as Drop[]);
      shown = list;
      return list;
    },
    LAST_ONLY,
  );
}
