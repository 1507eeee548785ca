import { changes } from '../store/libraryInstance';

// The changes of the client's one library, by the names every part of the client uses. Drop ids
// left out stand for the library's targets: the selection, else the active drop.
export const {
  updateDrop,
  addTag,
  removeTag,
  setNote,
  bulkUpdate,
  toggleFavorite,
  togglePin,
  toggleArchive,
  addToCategory,
  removeFromCategory,
  addTagTo,
  removeTagFrom,
  addToProject,
  removeFromProject,
  viewRemoval,
  removeFromView,
  deleteDrops,
  restoreDrops,
  purgeDrops,
  emptyTrash,
  reprocess,
  copyLink,
  copyContents,
  duplicate,
  undo,
  dropOnTarget,
} = changes;
