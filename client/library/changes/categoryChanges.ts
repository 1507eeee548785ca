import { errorCode, TesselApiError } from '../../core/api/errors';
import type { Drop } from '../../core/model/drop';
import type { Category } from '../../core/model/library';
import { holdingList, type ChangeContext } from './context';
import { applyPatch, type LocalPatch } from './patches';
import { replaceDrops } from './storeDrops';
import { rollBack } from './writes';

const byPosition = (a: Category, b: Category) => a.position - b.position;

function failed(context: ChangeContext, error: unknown): void {
  context.notices.show({ type: 'writeFailed', code: errorCode(error) });
}

/**
 * Making a category from a typed name: blank makes nothing, a category named as one that exists
 * (in any case) is that one and nothing is sent; what is made joins the list. Its slug, or null.
 */
export async function createCategory(context: ChangeContext, raw: string): Promise<string | null> {
  const name = raw.trim();
  if (!name) return null;
  const { library } = context;
  const lower = name.toLowerCase();
  const known = library.access
    .read()
    .categories.find((category) => category.name.toLowerCase() === lower);
  if (known) return known.slug;
  const started = context.generation();
  try {
    const category = await holdingList(context, 'categories', () =>
      context.track(context.services().client.createCategory({ name })),
    );
    if (!category) throw new TesselApiError('internal', 0);
    if (context.generation() !== started) return null;
    const others = library.access.read().categories.filter((c) => c.slug !== category.slug);
    library.access.write({ categories: [...others, category] });
    return category.slug;
  } catch (error) {
    if (context.generation() === started) failed(context, error);
    return null;
  }
}

/**
 * Every change to the categories sends the whole list, positions equal to places: shown at once,
 * the service's list taken on success, the previous list put back on failure (and `undo` run).
 */
export async function saveCategories(
  context: ChangeContext,
  list: readonly Category[],
  undo: () => void = () => undefined,
): Promise<boolean> {
  const { library } = context;
  const previous = library.access.read().categories;
  const categories = list.map((category, position) => ({ ...category, position }));
  library.access.write({ categories });
  const started = context.generation();
  try {
    const saved = await holdingList(context, 'categories', () =>
      context.track(context.services().client.saveCategories({ categories })),
    );
    if (context.generation() === started && saved) {
      library.access.write({ categories: [...saved].sort(byPosition) });
    }
    return true;
  } catch (error) {
    if (context.generation() !== started) return false;
    library.access.write({ categories: previous });
    undo();
    failed(context, error);
    return false;
  }
}

function withCategory(
  context: ChangeContext,
  slug: string,
  change: (category: Category) => Category | null,
): Promise<boolean> {
  const { categories } = context.library.access.read();
  const category = categories.find((entry) => entry.slug === slug);
  const next = category && change(category);
  if (!next) return Promise.resolve(true);
  return saveCategories(
    context,
    categories.map((entry) => (entry.slug === slug ? next : entry)),
  );
}

/** A blank or unchanged name changes nothing. */
export function renameCategory(context: ChangeContext, slug: string, raw: string) {
  const name = raw.trim();
  return withCategory(context, slug, (category) =>
    name && name !== category.name ? { ...category, name } : null,
  );
}

export function describeCategory(context: ChangeContext, slug: string, raw: string) {
  const description = raw.trim();
  return withCategory(context, slug, (category) =>
    description !== category.description ? { ...category, description } : null,
  );
}

/** Moves the category to `index` (kept within the list). */
export function moveCategory(context: ChangeContext, slug: string, index: number) {
  const { categories } = context.library.access.read();
  const from = categories.findIndex((category) => category.slug === slug);
  const to = Math.min(Math.max(0, Math.trunc(index)), categories.length - 1);
  if (from < 0 || from === to) return Promise.resolve(true);
  const next = [...categories];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved as Category);
  return saveCategories(context, next);
}

/**
 * Deletes a category: its view gives way to All drops first; every drop in the store lets it go
 * (the main category becomes the next one); the list goes without it, and on failure the drops
 * get it back. The last category stays: a workspace always has one.
 */
export async function deleteCategory(context: ChangeContext, slug: string): Promise<boolean> {
  const { library } = context;
  const { categories, byId, drops } = library.access.read();
  if (categories.length <= 1 || !categories.some((category) => category.slug === slug)) {
    return false;
  }
  if (library.store.getState().view === `category:${slug}`) library.openView('all');
  const patch: LocalPatch = { removeCategories: [slug] };
  const holding = drops.filter(
    (drop) => drop.categories.includes(slug) || drop.aiCategories.includes(slug),
  );
  const ids = holding.map((drop) => drop.id);
  const before = new Map(ids.map((id) => [id, byId.get(id) as Drop]));
  const now = new Date().toISOString();
  replaceDrops(
    library,
    holding.map((drop) => applyPatch(drop, patch, now)),
  );
  // The service takes the category off the drops in the same write; until it answers, a refresh
  // must not bring the old copies back.
  const { writes } = context.services();
  const started = context.generation();
  for (const id of ids) writes.beginWrite(id);
  try {
    return await saveCategories(
      context,
      categories.filter((category) => category.slug !== slug),
      () => rollBack(context, before, ids, patch),
    );
  } finally {
    if (context.generation() === started) for (const id of ids) writes.endWrite(id);
  }
}
