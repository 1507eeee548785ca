import type { Drop } from '../../core/model/drop';
import { FILE_KINDS, type FileKind } from '../../core/model/fileRules';
import { OTHER_CATEGORY, type Category } from '../../core/model/library';
import { SOURCES, type Source } from '../../core/model/sources';
import { createSelector, lruMemoize } from 'reselect';
import { categorySlugs } from './categories';
import { dropFacts } from './facts';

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

function bump<K>(map: Map<K, number>, key: K): void {
  map.set(key, (map.get(key) ?? 0) + 1);
}

// The effective categories counted without making a list per drop.
function countCategories(
  own: readonly string[],
  slugs: ReadonlySet<string>,
  into: Map<string, number>,
) {
  if (slugs.size === 0) {
    for (const slug of own) bump(into, slug);
    return;
  }
  let known = false;
  for (const slug of own) {
    if (slugs.has(slug)) {
      bump(into, slug);
      known = true;
    }
  }
  if (!known && own.length > 0 && slugs.has(OTHER_CATEGORY)) bump(into, OTHER_CATEGORY);
}

export function countLibrary(drops: readonly Drop[], slugs: ReadonlySet<string>): LibraryCounts {
  let unread = 0;
  let all = 0;
  let archive = 0;
  let favorites = 0;
  let allFiles = 0;
  const platforms = new Map<Source, number>();
  const categories = new Map<string, number>();
  const projects = new Map<string, number>();
  const tags = new Map<string, number>();
  const files = new Map<FileKind, number>();
  for (const drop of drops) {
    if (drop.archived) archive += 1;
    else {
      all += 1;
      if (drop.reviewedAt === null) unread += 1;
    }
    if (drop.favorite) favorites += 1;
    bump(platforms, drop.platform);
    countCategories(drop.categories, slugs, categories);
    for (const id of drop.projectIds) bump(projects, id);
    for (const tag of drop.tags) bump(tags, tag);
    const kind = drop.kind === 'file' || drop.kind === 'image' ? dropFacts(drop).fileKind : null;
    if (kind) {
      allFiles += 1;
      bump(files, kind);
    }
  }
  const sourceOrder = (source: Source) => SOURCES.indexOf(source);
  return {
    unread,
    all,
    archive,
    favorites,
    platforms: [...platforms].sort((a, b) => b[1] - a[1] || sourceOrder(a[0]) - sourceOrder(b[0])),
    categories: Object.fromEntries(categories),
    projects: Object.fromEntries(projects),
    tags: [...tags].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0)),
    allFiles,
    files: FILE_KINDS.flatMap((kind) => {
      const count = files.get(kind);
      return count ? [[kind, count] as [FileKind, number]] : [];
    }),
  };
}

/** Counted again only when the drops or the category slugs change. */
export const selectCounts = createSelector(
  [
    (input: { drops: readonly Drop[] }) => input.drops,
    (input: { categories: readonly Category[] }) => categorySlugs(input.categories),
  ],
  countLibrary,
  { memoize: lruMemoize, argsMemoize: lruMemoize },
);
