import type { Drop } from '../../core/model/drop';
import { FILE_KINDS, type FileKind } from '../../core/model/fileRules';
import { OTHER_CATEGORY, type Category } from '../../core/model/library';
import { SOURCES, type Source } from '../../core/model/sources';
import { categorySlugs } from './categories';
import { dropFacts } from './facts';
import { slicedPass } from './slices';

export interface LibraryCounts {
  /** Not reviewed and not archived. */
  unread: number;
  /** Not archived. */
  all: number;
  archive: number;
  favorites: number;
  /** Most first; equal counts in the order of the known sources. */
  platforms: [Source, number][];
  /** By effective categories. */
  categories: Record<string, number>;
  projects: Record<string, number>;
  /** Most first; equal counts by name. */
  tags: [string, number][];
  /** File and image drops. */
  allFiles: number;
  /** Per file kind, in the kinds' order; kinds without drops are left out. */
  files: [FileKind, number][];
}

/** Counts `key` once more (`by` 1) or once less (-1); a count that comes to nothing goes. */
export function bump<K>(map: Map<K, number>, key: K, by = 1): void {
  const count = (map.get(key) ?? 0) + by;
  if (count === 0) map.delete(key);
  else map.set(key, count);
}

// The effective categories counted without making a list per drop.
function countCategories(
  own: readonly string[],
  slugs: ReadonlySet<string>,
  into: Map<string, number>,
  by: number,
) {
  if (slugs.size === 0) {
    for (const slug of own) bump(into, slug, by);
    return;
  }
  let known = false;
  for (const slug of own) {
    if (slugs.has(slug)) {
      bump(into, slug, by);
      known = true;
    }
  }
  if (!known && own.length > 0 && slugs.has(OTHER_CATEGORY)) bump(into, OTHER_CATEGORY, by);
}

interface Tally {
  unread: number;
  all: number;
  archive: number;
  favorites: number;
  allFiles: number;
  platforms: Map<Source, number>;
  categories: Map<string, number>;
  projects: Map<string, number>;
  tags: Map<string, number>;
  files: Map<FileKind, number>;
}

function newTally(): Tally {
  return {
    unread: 0,
    all: 0,
    archive: 0,
    favorites: 0,
    allFiles: 0,
    platforms: new Map(),
    categories: new Map(),
    projects: new Map(),
    tags: new Map(),
    files: new Map(),
  };
}

/** Counts a drop in (`by` 1) or out (-1). */
function countDrop(tally: Tally, drop: Drop, slugs: ReadonlySet<string>, by: 1 | -1) {
  if (drop.archived) tally.archive += by;
  else {
    tally.all += by;
    if (drop.reviewedAt === null) tally.unread += by;
  }
  if (drop.favorite) tally.favorites += by;
  bump(tally.platforms, drop.platform, by);
  countCategories(drop.categories, slugs, tally.categories, by);
  for (const id of drop.projectIds) bump(tally.projects, id, by);
  for (const tag of drop.tags) bump(tally.tags, tag, by);
  const kind = drop.kind === 'file' || drop.kind === 'image' ? dropFacts(drop).fileKind : null;
  if (kind) {
    tally.allFiles += by;
    bump(tally.files, kind, by);
  }
}

function countRange(
  tally: Tally,
  drops: readonly Drop[],
  slugs: ReadonlySet<string>,
  from: number,
  to: number,
) {
  for (let index = from; index < to; index += 1) countDrop(tally, drops[index] as Drop, slugs, 1);
}

const sourceOrder = (source: Source) => SOURCES.indexOf(source);

function finishCounts(tally: Tally): LibraryCounts {
  return {
    unread: tally.unread,
    all: tally.all,
    archive: tally.archive,
    favorites: tally.favorites,
    platforms: [...tally.platforms].sort(
      (a, b) => b[1] - a[1] || sourceOrder(a[0]) - sourceOrder(b[0]),
    ),
    categories: Object.fromEntries(tally.categories),
    projects: Object.fromEntries(tally.projects),
    tags: [...tally.tags].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0)),
    allFiles: tally.allFiles,
    files: FILE_KINDS.flatMap((kind) => {
      const count = tally.files.get(kind);
      return count ? [[kind, count] as [FileKind, number]] : [];
    }),
  };
}

export function countLibrary(drops: readonly Drop[], slugs: ReadonlySet<string>): LibraryCounts {
  const tally = newTally();
  countRange(tally, drops, slugs, 0, drops.length);
  return finishCounts(tally);
}

const samePairs = <K>(a: readonly [K, number][], b: readonly [K, number][]) =>
  a.length === b.length && a.every(([key, count], at) => b[at]?.[0] === key && b[at][1] === count);

const sameRecord = (a: Record<string, number>, b: Record<string, number>) =>
  samePairs(Object.entries(a), Object.entries(b));

/** Whether two counts show the same numbers. */
function sameCounts(a: LibraryCounts, b: LibraryCounts): boolean {
  return (
    a.unread === b.unread &&
    a.all === b.all &&
    a.archive === b.archive &&
    a.favorites === b.favorites &&
    a.allFiles === b.allFiles &&
    samePairs(a.platforms, b.platforms) &&
    samePairs(a.tags, b.tags) &&
    samePairs(a.files, b.files) &&
    sameRecord(a.categories, b.categories) &&
    sameRecord(a.projects, b.projects)
  );
}

/** Nothing counted yet: what shows while a large library is first counted. */
export const NO_COUNTS: LibraryCounts = finishCounts(newTally());

interface CountInput {
  drops: readonly Drop[];
  categories: readonly Category[];
}

/**
 * The counts of the drops, shared by every component that shows them and counted again only
 * when the drops or the category slugs change; a large library is counted a slice per task.
 */
export const countsOf = slicedPass<
  CountInput,
  { tally: Tally; slugs: ReadonlySet<string> },
  LibraryCounts
>({
  length: (input) => input.drops.length,
  start: (input) => ({ tally: newTally(), slugs: categorySlugs(input.categories) }),
  step: (work, input, from, to) => countRange(work.tally, input.drops, work.slugs, from, to),
  finish: (work) => finishCounts(work.tally),
  same: (a, b) =>
    a.drops === b.drops && categorySlugs(a.categories) === categorySlugs(b.categories),
  mend: {
    list: (input) => input.drops,
    sameBesidesList: (a, b) => categorySlugs(a.categories) === categorySlugs(b.categories),
    count: (work, _input, drop, by) => countDrop(work.tally, drop, work.slugs, by),
    sameValue: sameCounts,
  },
});
