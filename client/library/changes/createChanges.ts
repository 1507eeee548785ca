import { errorCode, TesselApiError } from '../../core/api/errors';
import type { CommitAnswer } from '../../core/model/capture';
import type { Drop } from '../../core/model/drop';
import type { BulkPatch, DropPatch } from '../../core/model/dropRequests';
import { normaliseTag } from '../../core/model/tags';
import { createWriteBookkeeping } from '../../core/sync/writeBookkeeping';
import type { DragPayload, Library } from '../store/createLibrary';
import * as categoryChanges from './categoryChanges';
import type { ChangeContext, ChangesClient, ChangeServices } from './context';
import { createDeferredDeletes } from './deferredDelete';
import * as dropActions from './dropActions';
import { dropOnTarget, type DropTarget } from './dropTargets';
import { createNotices, type LibraryNotice } from './notices';
import * as projectChanges from './projectChanges';
import { insertDrops, removeDrops } from './storeDrops';
import { retag } from './tagChanges';
import { createTrash } from './trash';
import * as undoable from './undoable';
import { createUndoStack, type UndoEntry } from './undoStack';
import { writeMany, writeOne } from './writes';

const unavailable = () => Promise.reject(new TesselApiError('not_configured', 0));

/** Until the signed-in shell hands over its client, every write fails as unconfigured. */
const NO_CLIENT: ChangesClient = {
  updateDrop: unavailable,
  bulkUpdate: unavailable,
  bulkDelete: unavailable,
  bulkRestore: unavailable,
  purgeDrops: unavailable,
  reprocessDrop: unavailable,
  dropNote: unavailable,
  createDrop: unavailable,
  renameTag: unavailable,
  deleteTag: unavailable,
  createCategory: unavailable,
  saveCategories: unavailable,
  createProject: unavailable,
  updateProject: unavailable,
  deleteProject: unavailable,
  listProjects: unavailable,
};

const ok = (outcome: string | null) => outcome === null;

/**
 * Every change the person makes to drops, on one library store: shown at once, sent afterwards,
 * taken back on failure, and, where it can be, recorded for Undo.
 */
export function createChanges(library: Library) {
  let services: ChangeServices = {
    client: NO_CLIENT,
    writes: createWriteBookkeeping(),
    boost: () => undefined,
    writeText: (text) => navigator.clipboard.writeText(text),
  };
  let generation = 0;
  let writesStarted = 0;
  const latestWrite = new Map<string, number>();
  const inFlight = new Set<Promise<unknown>>();
  const notices = createNotices();
  const undoStack = createUndoStack();

  const context: ChangeContext = {
    library,
    services: () => services,
    notices,
    undo: undoStack,
    generation: () => generation,
    startWrite(ids) {
      writesStarted += 1;
      for (const id of ids) latestWrite.set(id, writesStarted);
      return writesStarted;
    },
    isLatestWrite: (id, write) => latestWrite.get(id) === write,
    track(request) {
      inFlight.add(request);
      const settled = () => inFlight.delete(request);
      request.then(settled, settled);
      return request;
    },
    offerUndo(entry, notice, deletedIds) {
      if (!undoStack.includes(entry)) undoStack.push(entry);
      const offered: LibraryNotice = { ...notice, undo: () => void undoFromNotice(entry) };
      entry.noticeId = deletedIds
        ? notices.showDeleted(deletedIds, offered)
        : notices.show(offered);
      return entry.noticeId;
    },
  };

  async function runUndo(entry: UndoEntry): Promise<void> {
    if (entry.noticeId !== undefined) notices.dismiss(entry.noticeId);
    const started = generation;
    try {
      await entry.run();
      if (generation === started) notices.show({ type: 'undone' });
    } catch (error) {
      if (generation === started) notices.show({ type: 'writeFailed', code: errorCode(error) });
    }
  }

  async function undo(): Promise<void> {
    const entry = undoStack.pop();
    if (!entry) {
      notices.show({ type: 'nothingToUndo' });
      return;
    }
    await runUndo(entry);
  }

  /** A notice's Undo takes its own entry, wherever it is on the stack. */
  async function undoFromNotice(entry: UndoEntry): Promise<void> {
    if (undoStack.take(entry)) await runUndo(entry);
  }

  const trash = createTrash(context, () => deletes);
  const deletes = createDeferredDeletes(context, trash.restoreQuietly);

  /** Takes a duplicate away again, straight to the Trash. */
  async function deleteCopy(id: string): Promise<void> {
    const drop = library.access.read().byId.get(id);
    const started = generation;
    removeDrops(library, [id]);
    try {
      await context.track(services.client.bulkDelete({ ids: [id] }));
    } catch (error) {
      if (drop && generation === started) insertDrops(library, [drop]);
      throw error;
    }
  }

  const targetsOf = (ids: readonly string[] | undefined): string[] =>
    ids === undefined ? library.targets() : [...ids];
  const drop = (id: string): Drop | undefined => library.access.read().byId.get(id);

  function updateDrop(id: string, patch: DropPatch, quiet = false): Promise<boolean> {
    return writeOne(context, id, patch, { quiet }).then(ok);
  }

  /** Writes the drop's tags when they change; unchanged values send nothing. */
  async function writeTags(id: string, change: (tags: readonly string[]) => string[]) {
    const current = drop(id);
    if (!current) return false;
    const tags = change(current.tags);
    if (tags.join('\n') === current.tags.join('\n')) return true;
    return updateDrop(id, { tags });
  }

  const toggleOf = (flag: 'favorite' | 'pinned' | 'archived') => (ids?: readonly string[]) =>
    undoable.toggle(context, targetsOf(ids), flag);

  function favorite(ids: readonly string[]): Promise<void> {
    return undoable.undoableChange(
      context,
      ids,
      { favorite: true },
      (count) => ({ type: 'favorited', count }),
      false,
    );
  }

  function archive(ids: readonly string[]): Promise<void> {
    return undoable.undoableChange(
      context,
      ids,
      { archived: true },
      (count) => ({ type: 'archived', count }),
      true,
    );
  }

  const operations = {
    updateDrop,
    addTag: (id: string, tag: string) =>
      writeTags(id, (tags) => {
        const added = normaliseTag(tag);
        return added && !tags.includes(added) ? [...tags, added] : [...tags];
      }),
    removeTag: (id: string, tag: string) =>
      writeTags(id, (tags) => tags.filter((other) => other !== normaliseTag(tag))),
    /** A blank note is no note. */
    async setNote(id: string, text: string): Promise<boolean> {
      const current = drop(id);
      if (!current) return false;
      const note = text.trim() ? text : null;
      if (note === current.note && !current.noteTruncated) return true;
      return updateDrop(id, { note });
    },
    bulkUpdate: (ids: readonly string[], patch: BulkPatch, quiet = false): Promise<boolean> =>
      writeMany(context, ids, patch, { quiet }).then(ok),
    toggleFavorite: toggleOf('favorite'),
    togglePin: toggleOf('pinned'),
    toggleArchive: toggleOf('archived'),
    addToCategory: (ids: readonly string[] | undefined, slug: string) =>
      undoable.addToCategory(context, targetsOf(ids), slug),
    removeFromCategory: (ids: readonly string[] | undefined, slug: string) =>
      undoable.removeFromCategory(context, targetsOf(ids), slug),
    addTagTo: (ids: readonly string[] | undefined, tag: string) =>
      undoable.addTagTo(context, targetsOf(ids), tag),
    removeTagFrom: (ids: readonly string[] | undefined, tag: string) =>
      undoable.removeTagFrom(context, targetsOf(ids), tag),
    addToProject: (ids: readonly string[] | undefined, projectId: string) =>
      undoable.addToProject(context, targetsOf(ids), projectId),
    removeFromProject: (ids: readonly string[] | undefined, projectId: string) =>
      undoable.removeFromProject(context, targetsOf(ids), projectId),
    /** What "remove from this view" would do for the drops, or null where it is not offered. */
    viewRemoval: (ids?: readonly string[]) => undoable.viewRemoval(context, targetsOf(ids)),
    removeFromView: (ids?: readonly string[]) => undoable.removeFromView(context, targetsOf(ids)),
    deleteDrops: (ids?: readonly string[]) => deletes.deleteDrops(targetsOf(ids)),
    restoreDrops: (ids?: readonly string[]) => trash.restoreDrops(targetsOf(ids)),
    purgeDrops: (ids?: readonly string[]) => trash.purgeDrops(targetsOf(ids)),
    emptyTrash: () => trash.emptyTrash(),
    reprocess: (id: string) => dropActions.reprocess(context, id),
    copyLink: (of: Drop) => dropActions.copyLink(context, of),
    copyContents: (of: Drop) => dropActions.copyContents(context, of),
    duplicate: (of: Drop) => dropActions.duplicate(context, of, deleteCopy),
    /** A draft's drop as the service answered it, put in its place by time or replaced. */
    draftChanged: (of: Drop) => insertDrops(library, [of]),
    draftCommitted: (draftId: string, answer: CommitAnswer) =>
      dropActions.draftCommitted(context, draftId, answer, deleteCopy),
    draftDiscarded: (draftId: string) => removeDrops(library, [draftId]),
    undo,
    renameTag: (from: string, to: string) => retag(context, from, to),
    deleteTag: (tag: string) => retag(context, tag, null),
    createCategory: (name: string) => categoryChanges.createCategory(context, name),
    renameCategory: (slug: string, name: string) =>
      categoryChanges.renameCategory(context, slug, name),
    describeCategory: (slug: string, text: string) =>
      categoryChanges.describeCategory(context, slug, text),
    moveCategory: (slug: string, index: number) =>
      categoryChanges.moveCategory(context, slug, index),
    deleteCategory: (slug: string) => categoryChanges.deleteCategory(context, slug),
    createProject: (name: string, icon: string | null = null) =>
      projectChanges.createProject(context, name, icon),
    updateProject: (id: string, fields: projectChanges.ProjectFields) =>
      projectChanges.updateProject(context, id, fields),
    moveProject: (id: string, index: number) => projectChanges.moveProject(context, id, index),
    deleteProject: (id: string) => projectChanges.deleteProject(context, id),
    dropOnTarget: (target: DropTarget, payload: DragPayload) =>
      dropOnTarget(target, payload, (id) => drop(id) !== undefined, {
        addToCategory: (ids, slug) => undoable.addToCategory(context, ids, slug),
        addToProject: (ids, projectId) => undoable.addToProject(context, ids, projectId),
        addTagTo: (ids, tag) => undoable.addTagTo(context, ids, tag),
        favorite,
        archive,
        deleteDrops: deletes.deleteDrops,
      }),
  };

  library.configure({ heldDrops: deletes.heldDrops });
  library.onWorkspaceReset(() => {
    generation += 1;
    latestWrite.clear();
    undoStack.clear();
    deletes.forget();
    notices.forget();
  });

  return {
    ...operations,
    notices,
    /** Shows a notice of the library's own (a drop asked for that is not here, say). */
    notify: (notice: LibraryNotice) => notices.show(notice),
    configure(next: Partial<ChangeServices>): void {
      services = { ...services, ...next };
    },
    /**
     * Sends the held deletions at once and waits for every change on its way: before the window
     * closes, and before another workspace is asked for.
     */
    async settle(): Promise<void> {
      await deletes.sendAll();
      await Promise.allSettled([...inFlight]);
    },
    /** How many changes can be taken back now. */
    undoDepth: () => undoStack.size,
  };
}

export type Changes = ReturnType<typeof createChanges>;
