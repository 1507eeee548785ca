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
export { library } from './store/libraryInstance';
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
