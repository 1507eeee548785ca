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
