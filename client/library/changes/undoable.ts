import { TesselApiError } from '../../core/api/errors';
import type { Drop } from '../../core/model/drop';
import type { BulkPatch } from '../../core/model/dropRequests';
import { projectLabel } from '../../core/model/projectRules';
import { normaliseTag } from '../../core/model/tags';
import { viewParts } from '../derive/viewKey';
import { uniq, type ChangeContext } from './context';
import { chooseMoveTo, followLeavingDrops } from './leaveView';
import type { LibraryNotice } from './notices';
import type { UndoEntry } from './undoStack';
import { groupedInverses } from './patches';
import { writeMany, writeOne } from './writes';

/** Whether a change may take drops out of the list shown. */
type Leaves = boolean;

/** The drops of `ids` the store holds. */
function present(context: ChangeContext, ids: readonly string[]): Drop[] {
  const { byId } = context.library.access.read();
  return uniq(ids)
    .map((id) => byId.get(id))
    .filter((drop): drop is Drop => drop !== undefined);
}

/** Fails with the first failure's code, once every write has settled. */
async function allWritten(writes: Promise<string | null>[]): Promise<void> {
  const failure = (await Promise.all(writes)).find((code) => code !== null);
  if (failure) throw new TesselApiError(failure, 0);
}

/**
 * A change to many drops that can be taken back. The inverse is worked out before the write,
 * per drop and only for what the change alters there; drops with the same inverse share one
 * request when it is taken back. A change that alters nothing is neither undoable nor told.
 */
export async function undoableChange(
  context: ChangeContext,
  ids: readonly string[],
  patch: BulkPatch,
  notice: (count: number) => LibraryNotice,
  leaves: Leaves,
): Promise<void> {
  const drops = present(context, ids);
  if (drops.length === 0) return;
  const targets = drops.map((drop) => drop.id);
  const inverses = groupedInverses(drops, patch);
  const moveTo = leaves ? chooseMoveTo(context.library, targets) : null;
  const written = writeMany(context, targets, patch, {
    applied: () => {
      if (leaves) followLeavingDrops(context.library, targets, moveTo);
    },
  });
  const changed = inverses.reduce((sum, group) => sum + group.ids.length, 0);
  if (changed === 0) {
    await written;
    return;
  }
  const entry = undoableFrom(context, written, () =>
    allWritten(
      inverses.map((group) => writeMany(context, group.ids, group.patch, { quiet: true })),
    ),
  );
  if ((await written) === null && context.undo.includes(entry)) {
    context.offerUndo(entry, notice(changed));
  }
}

/**
 * Puts the change on the undo stack as it is made, not once the service has answered: an undo
 * pressed meanwhile takes this change back (not the one before it), and its write goes out only
 * after the change's own has landed. A change that failed has been put back already, so it
 * leaves the stack and its undo does nothing.
 */
function undoableFrom(
  context: ChangeContext,
  written: Promise<string | null>,
  takeBack: () => Promise<void>,
): UndoEntry {
  const entry: UndoEntry = {
    run: async () => {
      if ((await written) === null) await takeBack();
    },
  };
  context.undo.push(entry);
  void written.then((failure) => {
    if (failure !== null) context.undo.take(entry);
  });
  return entry;
}

type Flag = 'favorite' | 'pinned' | 'archived';

const flagOf: Record<Flag, (drop: Drop) => boolean> = {
  favorite: (drop) => drop.favorite,
  pinned: (drop) => drop.pinnedAt !== null,
  archived: (drop) => drop.archived,
};

const flagNotice: Record<Flag, LibraryNotice['type']> = {
  favorite: 'favorited',
  pinned: 'pinned',
  archived: 'archived',
};

/**
 * Turns a flag on for every drop, or off when every drop has it already. One drop is a single
 * write (favourite and pin) whose undo writes the opposite, without a notice.
 */
export async function toggle(
  context: ChangeContext,
  ids: readonly string[],
  flag: Flag,
): Promise<void> {
  const drops = present(context, ids);
  if (drops.length === 0) return;
  const value = !drops.every(flagOf[flag]);
  if (drops.length === 1 && flag !== 'archived') {
    const id = (drops[0] as Drop).id;
    const written = writeOne(context, id, { [flag]: value });
    undoableFrom(context, written, () =>
      allWritten([writeOne(context, id, { [flag]: !value }, { quiet: true })]),
    );
    await written;
    return;
  }
  await undoableChange(
    context,
    drops.map((drop) => drop.id),
    { [flag]: value },
    (count) => ({ type: flagNotice[flag], count, off: !value }),
    flag === 'archived',
  );
}

function categoryName(context: ChangeContext, slug: string): string {
  return context.library.store.getState().categories.find((c) => c.slug === slug)?.name ?? slug;
}

function projectText(context: ChangeContext, id: string): string {
  const project = context.library.store.getState().projects.find((p) => p.id === id);
  return project ? projectLabel(project) : id;
}

export const addToCategory = (context: ChangeContext, ids: readonly string[], slug: string) =>
  undoableChange(
    context,
    ids,
    { addCategories: [slug] },
    (count) => ({ type: 'moved', count, target: categoryName(context, slug) }),
    false,
  );

export const removeFromCategory = (context: ChangeContext, ids: readonly string[], slug: string) =>
  undoableChange(
    context,
    ids,
    { removeCategories: [slug] },
    (count) => ({ type: 'removed', count, target: categoryName(context, slug) }),
    true,
  );

export const addTagTo = (context: ChangeContext, ids: readonly string[], tag: string) =>
  undoableChange(
    context,
    ids,
    { addTags: [tag] },
    (count) => ({ type: 'tagged', count, tag: normaliseTag(tag) }),
    false,
  );

export const removeTagFrom = (context: ChangeContext, ids: readonly string[], tag: string) =>
  undoableChange(
    context,
    ids,
    { removeTags: [tag] },
    (count) => ({ type: 'untagged', count, tag: normaliseTag(tag) }),
    true,
  );

export const addToProject = (context: ChangeContext, ids: readonly string[], projectId: string) =>
  undoableChange(
    context,
    ids,
    { addToProject: projectId },
    (count) => ({ type: 'moved', count, target: projectText(context, projectId) }),
    false,
  );

export const removeFromProject = (
  context: ChangeContext,
  ids: readonly string[],
  projectId: string,
) =>
  undoableChange(
    context,
    ids,
    { removeFromProject: projectId },
    (count) => ({ type: 'removed', count, target: projectText(context, projectId) }),
    true,
  );

/** What removing the drops from the view shown would do, when it applies. */
export type ViewRemoval =
  | { kind: 'project'; projectId: string }
  | { kind: 'category'; slug: string }
  | { kind: 'tag'; tag: string };

/**
 * In a project, category or tag view, when some targeted drop is in it: taking the drops out of
 * that project, category or tag. Null where the action is not offered.
 */
export function viewRemoval(context: ChangeContext, ids: readonly string[]): ViewRemoval | null {
  const view = viewParts(context.library.store.getState().view);
  const drops = present(context, ids);
  switch (view.family) {
    case 'project':
      return drops.some((drop) => drop.projectIds.includes(view.value))
        ? { kind: 'project', projectId: view.value }
        : null;
    case 'category':
      return drops.some((drop) => drop.categories.includes(view.value))
        ? { kind: 'category', slug: view.value }
        : null;
    case 'tag':
      return drops.some((drop) => drop.tags.includes(view.value))
        ? { kind: 'tag', tag: view.value }
        : null;
    default:
      return null;
  }
}

export async function removeFromView(context: ChangeContext, ids: readonly string[]) {
  const removal = viewRemoval(context, ids);
  if (removal?.kind === 'project') await removeFromProject(context, ids, removal.projectId);
  if (removal?.kind === 'category') await removeFromCategory(context, ids, removal.slug);
  if (removal?.kind === 'tag') await removeTagFrom(context, ids, removal.tag);
}
