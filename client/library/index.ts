/**
 * The library's boundary. The signed-in shell renders, once the workspace is known:
 *
 *   <LibraryShell library={library} userId={user.id} workspaceId={activeId} client={client}
 *     writes={sync.writes} workspaces={list} switchWorkspace={switchTo}
 *     titleBar={(shell) => <TitleBar shell={shell} end={<SyncIndicator … />} />} />
 *
 * Loading writes into `library.access` (the sync module's `LibraryStoreAccess`).
 */
export { LibraryShell, type LibraryShellProps, type LibraryCommands } from './LibraryShell';
export { LibraryProvider, useLibrary, useLibraryState, useVisible } from './LibraryContext';
export {
  createLibrary,
  type Library,
  type LibraryServices,
  type DragPayload,
} from './store/createLibrary';
export { library, changes } from './store/libraryInstance';
// Changing drops, by name: updateDrop, addTag, removeTag, setNote, bulkUpdate, toggleFavorite,
// togglePin, toggleArchive, addToCategory, removeFromCategory, addTagTo, removeTagFrom,
// addToProject, removeFromProject, viewRemoval, removeFromView, deleteDrops, restoreDrops,
// purgeDrops, emptyTrash, reprocess, copyLink, copyContents, duplicate, undo, dropOnTarget;
// tags, categories and projects: renameTag, deleteTag, createCategory, renameCategory,
// describeCategory, moveCategory, deleteCategory, createProject, updateProject, moveProject,
// deleteProject.
export * from './changes/operations';
export { createChanges, type Changes } from './changes/createChanges';
export type { ChangeServices, ChangesClient } from './changes/context';
export type { DropTarget } from './changes/dropTargets';
export type { LibraryNotice, NoticeType } from './changes/notices';
export type { ViewRemoval } from './changes/undoable';
export { MAX_TAGS, MAX_CATEGORIES } from './changes/patches';
export type { LibraryState, LibraryViewState, Selection } from './store/state';
export { parseViewKey, type ViewKey } from './derive/viewKey';
export { displayTitle } from './derive/title';
export { dropType, normaliseTypeName, DROP_TYPES, type DropType } from './derive/dropType';
export { DROPS_DRAG_TYPE } from './layouts/useDropPointer';
export { HeaderSearch } from './searchbox/HeaderSearch';
// Search, as every part of the client finds drops by their words: parsing, local ranking,
// highlights and passages, the inside search, the palette and recent activity.
export {
  parse,
  rank,
  highlight,
  localPassage,
  insideSearch,
  rememberSearch,
  rememberDrop,
  setSearchUser,
  setInsideService,
  type ParsedQuery,
  type SearchHit,
  type InsideAnswer,
} from './search';
export { openPalette } from './palette/openPalette';
