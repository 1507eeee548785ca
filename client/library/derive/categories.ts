import type { Drop } from '../../core/model/drop';
import { OTHER_CATEGORY, type Category } from '../../core/model/library';
import { weakMapMemoize } from 'reselect';

/** The workspace's category slugs as a set, made once per category list. */
export const categorySlugs = weakMapMemoize(
  (categories: readonly Category[]): ReadonlySet<string> =>
    new Set(categories.map((category) => category.slug)),
);

/**
 * The categories a drop counts in: its own when no categories are loaded; else those that exist,
 * or `other` (when the workspace has it) for a drop all of whose categories are unknown.
 */
export function effectiveCategories(
  drop: Pick<Drop, 'categories'>,
  slugs: ReadonlySet<string>,
): readonly string[] {
  if (slugs.size === 0) return drop.categories;
  const known = drop.categories.filter((slug) => slugs.has(slug));
  if (known.length > 0 || drop.categories.length === 0) return known;
  return slugs.has(OTHER_CATEGORY) ? [OTHER_CATEGORY] : known;
}
