import type { Drop } from '../../core/model/drop';
import type { BulkPatch, DropPatch } from '../../core/model/dropRequests';
import { normaliseTag } from '../../core/model/tags';

/** Any change a write makes: a single drop's patch, a bulk patch, or fields of both. */
export type LocalPatch = Partial<DropPatch & BulkPatch>;

/** What a failure notice names: the kind of change that failed. */
export type ChangeAction =
  'favorite' | 'archive' | 'move' | 'tag' | 'delete' | 'restore' | 'edit' | 'purge';

/** The most a drop carries, as the service holds every write to. */
export const MAX_TAGS = 20;
export const MAX_CATEGORIES = 10;

type Field = keyof Drop;

const TAG_FIELDS: readonly Field[] = ['tags', 'aiTags'];
const CATEGORY_FIELDS: readonly Field[] = ['categories', 'category', 'aiCategories'];

/** The drop's fields a patch may change, and so the ones a failure puts back. */
export function patchedFields(patch: LocalPatch): Field[] {
  const fields = new Set<Field>();
  if (patch.title !== undefined) fields.add('title');
  if (patch.note !== undefined) {
    fields.add('note');
    fields.add('noteTruncated');
  }
  if (touchesCategories(patch)) for (const field of CATEGORY_FIELDS) fields.add(field);
  if (touchesTags(patch)) for (const field of TAG_FIELDS) fields.add(field);
  if (patch.favorite !== undefined) fields.add('favorite');
  if (patch.archived !== undefined) fields.add('archived');
  if (patch.pinned !== undefined) fields.add('pinnedAt');
  if (patch.reviewed !== undefined) fields.add('reviewedAt');
  if (patch.addToProject !== undefined || patch.removeFromProject !== undefined) {
    fields.add('projectIds');
  }
  return [...fields];
}

function touchesCategories(patch: LocalPatch): boolean {
  return (
    patch.categories !== undefined ||
    patch.category !== undefined ||
    patch.addCategories !== undefined ||
    patch.removeCategories !== undefined
  );
}

function touchesTags(patch: LocalPatch): boolean {
  return patch.tags !== undefined || patch.addTags !== undefined || patch.removeTags !== undefined;
}

/** The failure text a patch is named by. */
export function patchAction(patch: LocalPatch): ChangeAction {
  if (patch.favorite !== undefined) return 'favorite';
  if (patch.archived !== undefined) return 'archive';
  if (touchesTags(patch)) return 'tag';
  const project = patch.addToProject !== undefined || patch.removeFromProject !== undefined;
  return touchesCategories(patch) || project ? 'move' : 'edit';
}

function union(list: readonly string[], added: readonly string[]): string[] {
  const next = [...list];
  for (const item of added) if (!next.includes(item)) next.push(item);
  return next;
}

function without(list: readonly string[], removed: readonly string[]): string[] {
  return list.filter((item) => !removed.includes(item));
}

const tagsOf = (tags: readonly string[] | undefined) => tags?.map(normaliseTag);

/** The categories a drop has after the patch. */
function categoriesAfter(drop: Drop, patch: LocalPatch): string[] {
  let categories = drop.categories;
  if (patch.categories !== undefined) categories = [...patch.categories];
  else if (patch.category !== undefined) {
    // The main category alone moves to the front; none clears them all.
    const main = patch.category?.trim();
    categories = main ? [main, ...without(categories, [main])] : [];
  }
  if (patch.addCategories) categories = union(categories, patch.addCategories);
  if (patch.removeCategories) categories = without(categories, patch.removeCategories);
  return categories;
}

function tagsAfter(drop: Drop, patch: LocalPatch): string[] {
  let tags = drop.tags;
  if (patch.tags !== undefined) tags = union([], tagsOf(patch.tags) ?? []);
  if (patch.addTags) tags = union(tags, tagsOf(patch.addTags) ?? []);
  if (patch.removeTags) tags = without(tags, tagsOf(patch.removeTags) ?? []);
  return tags;
}

/** The drop as it reads once the patch is applied here, before the service answers. */
export function applyPatch(drop: Drop, patch: LocalPatch, now: string): Drop {
  const next: Drop = { ...drop };
  if (patch.title !== undefined) next.title = patch.title?.trim() || null;
  if (patch.note !== undefined) {
    next.note = patch.note;
    next.noteTruncated = false;
  }
  if (touchesCategories(patch)) {
    const categories = categoriesAfter(drop, patch);
    next.categories = categories;
    next.category = categories[0] ?? null;
  }
  if (touchesTags(patch)) next.tags = tagsAfter(drop, patch);
  if (patch.favorite !== undefined) next.favorite = patch.favorite;
  if (patch.archived !== undefined) next.archived = patch.archived;
  if (patch.pinned !== undefined) next.pinnedAt = patch.pinned ? now : null;
  if (patch.reviewed !== undefined)
    next.reviewedAt = patch.reviewed ? (drop.reviewedAt ?? now) : null;
  if (patch.addToProject !== undefined)
    next.projectIds = union(next.projectIds, [patch.addToProject]);
  if (patch.removeFromProject !== undefined) {
    next.projectIds = without(next.projectIds, [patch.removeFromProject]);
  }
  next.aiTags = drop.aiTags.filter((tag) => next.tags.includes(tag));
  next.aiCategories = drop.aiCategories.filter((slug) => next.categories.includes(slug));
  return next;
}

/**
 * `current` with the patched fields put back as they were in `before`: what a failed write
 * leaves, keeping every change made to the drop's other fields meanwhile.
 */
export function restoreFields(current: Drop, before: Drop, patch: LocalPatch): Drop {
  const next: Record<string, unknown> = { ...current };
  for (const field of patchedFields(patch)) next[field] = before[field];
  return next as unknown as Drop;
}

/**
 * Why a bulk patch cannot go to one of the drops: a drop would carry more tags or categories
 * than any drop may. The service refuses such a request as a single write's; so does the client,
 * before anything changes.
 */
export function overLimit(drops: readonly Drop[], patch: LocalPatch): boolean {
  if (!patch.addTags && !patch.addCategories) return false;
  return drops.some((drop) => {
    const after = applyPatch(drop, patch, '');
    return after.tags.length > MAX_TAGS || after.categories.length > MAX_CATEGORIES;
  });
}

/**
 * The bulk patch that takes back exactly what `patch` will change on `drop`, or null when it
 * changes nothing there.
 */
export function inversePatch(drop: Drop, patch: BulkPatch): BulkPatch | null {
  const inverse: BulkPatch = {};
  if (patch.favorite !== undefined && drop.favorite !== patch.favorite) {
    inverse.favorite = drop.favorite;
  }
  if (patch.archived !== undefined && drop.archived !== patch.archived) {
    inverse.archived = drop.archived;
  }
  if (patch.pinned !== undefined && (drop.pinnedAt !== null) !== patch.pinned) {
    inverse.pinned = drop.pinnedAt !== null;
  }
  if (patch.reviewed !== undefined && (drop.reviewedAt !== null) !== patch.reviewed) {
    inverse.reviewed = drop.reviewedAt !== null;
  }
  const addedCategories = patch.addCategories?.filter((slug) => !drop.categories.includes(slug));
  if (addedCategories?.length) inverse.removeCategories = addedCategories;
  const removedCategories = patch.removeCategories?.filter((slug) =>
    drop.categories.includes(slug),
  );
  if (removedCategories?.length) inverse.addCategories = removedCategories;
  const addedTags = tagsOf(patch.addTags)?.filter((tag) => !drop.tags.includes(tag));
  if (addedTags?.length) inverse.removeTags = addedTags;
  const removedTags = tagsOf(patch.removeTags)?.filter((tag) => drop.tags.includes(tag));
  if (removedTags?.length) inverse.addTags = removedTags;
  if (patch.addToProject !== undefined && !drop.projectIds.includes(patch.addToProject)) {
    inverse.removeFromProject = patch.addToProject;
  }
  if (patch.removeFromProject !== undefined && drop.projectIds.includes(patch.removeFromProject)) {
    inverse.addToProject = patch.removeFromProject;
  }
  return Object.keys(inverse).length > 0 ? inverse : null;
}

/** A bulk write: the drops and the one patch they share. */
export interface BulkWrite {
  ids: string[];
  patch: BulkPatch;
}

/** The inverse of `patch` for each drop, drops with the same inverse in one write. */
export function groupedInverses(drops: readonly Drop[], patch: BulkPatch): BulkWrite[] {
  const groups = new Map<string, BulkWrite>();
  for (const drop of drops) {
    const inverse = inversePatch(drop, patch);
    if (!inverse) continue;
    const key = JSON.stringify(inverse, Object.keys(inverse).sort());
    const group = groups.get(key);
    if (group) group.ids.push(drop.id);
    else groups.set(key, { ids: [drop.id], patch: inverse });
  }
  return [...groups.values()];
}

/** `ids` in requests of at most `size` ids, in order. */
export function chunks<T>(ids: readonly T[], size: number): T[][] {
  const out: T[][] = [];
  for (let at = 0; at < ids.length; at += size) out.push(ids.slice(at, at + size));
  return out;
}
