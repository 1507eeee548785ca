import type { Changes } from '../changes/createChanges';
import type { DropActions, OfferedActions } from './dropActions';

/** What the shell adds to the library's own changes: asking the assistant. */
export type ShellActions = Partial<Pick<DropActions, 'askAi'>>;

/**
 * The drop actions over the library's changes; deleting for good goes through `confirmPurge`,
 * which asks first.
 */
export function dropActionsOf(
  changes: Changes,
  shell: ShellActions,
  confirmPurge: (ids: string[]) => void,
): OfferedActions {
  return {
    toggleFavorite: (ids) => void changes.toggleFavorite(ids),
    togglePin: (ids) => void changes.togglePin(ids),
    toggleArchive: (ids) => void changes.toggleArchive(ids),
    addToProject: (ids, id) => void changes.addToProject(ids, id),
    removeFromProject: (ids, id) => void changes.removeFromProject(ids, id),
    addToCategory: (ids, slug) => void changes.addToCategory(ids, slug),
    removeFromCategory: (ids, slug) => void changes.removeFromCategory(ids, slug),
    addTagTo: (ids, tag) => void changes.addTagTo(ids, tag),
    removeTagFrom: (ids, tag) => void changes.removeTagFrom(ids, tag),
    viewRemoval: (ids) => changes.viewRemoval(ids),
    removeFromView: (ids) => void changes.removeFromView(ids),
    deleteDrops: (ids) => changes.deleteDrops(ids),
    restoreDrops: (ids) => void changes.restoreDrops(ids),
    purgeDrops: confirmPurge,
    reprocess: (id) => void changes.reprocess(id),
    copyLink: (drop) => void changes.copyLink(drop),
    copyContents: (drop) => void changes.copyContents(drop),
    duplicate: (drop) => void changes.duplicate(drop),
    dropOnTarget: (target, payload) => void changes.dropOnTarget(target, payload),
    createCategory: (name) => changes.createCategory(name),
    createProject: (name) => changes.createProject(name),
    ...shell,
  };
}
