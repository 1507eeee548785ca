/** Where a key lives: the web view's local storage, or the page session's. */
export type StorageArea = 'local' | 'session';

export interface StorageKey {
  readonly name: string;
  readonly area: StorageArea;
  /** Written only while the library runs on the user's own data, never in its demo. */
  readonly library: boolean;
}

const local = (name: string, library = false): StorageKey => ({ name, area: 'local', library });
const session = (name: string): StorageKey => ({ name, area: 'session', library: false });

/** The resume records of unfinished uploads, one key per resume key. */
export const UPLOAD_PREFIX = 'tessel.upload:';

/**
 * Every key the client keeps in the web view's storage. Each value's shape and default belong to
 * the code that owns the key; this table only names them, so no two owners can collide.
 */
export const storageKeys = {
  locale: local('tessel.locale'),
  theme: local('theme'),
  updatePrompted: local('tessel.update.prompted'),
  libraryViews: local('tessel.library.views', true),
  recentSearches: (userId: string) => local(`tessel.search.recent:${userId}`, true),
  sidebarWidth: local('tessel.sidebar.width'),
  sidebarLayout: (userId: string, workspaceId: string) =>
    local(`tessel.sidebar.${userId}.${workspaceId}`),
  tableShowPreview: local('tessel.table.showPreview', true),
  tableRowHeight: local('tessel.table.rowHeight', true),
  tableOpenIn: local('tessel.table.openIn', true),
  tableColumnWidths: local('tessel.table.columnWidths', true),
  /** The older form of `tableColumnWidths`, read only while that one is absent. */
  tableWidthsLegacy: local('tessel.table.widths', true),
  panelPropertiesOpen: local('tessel.panel.propertiesOpen', true),
  panelWidth: local('tessel.panel.width', true),
  assistant: local('tessel:assistant'),
  chatOptions: local('chat-options'),
  /** `draftKey` is `tessel:` and the chat id, or `tessel:new`. */
  chatDraft: (draftKey: string) => local(`chat:draft:${draftKey}`),
  tips: (userId: string) => local(`tessel.tips.${userId}`),
  tour: (userId: string) => local(`tessel.tour.${userId}`),
  firstRunBookmarks: local('tessel.firstRun.bookmarks'),
  importsKeep: local('tessel.imports.keep'),
  importsSince: local('tessel.imports.since'),
  upload: (resumeKey: string) => local(`${UPLOAD_PREFIX}${resumeKey}`),
  connectQueue: session('tessel.connect.queue'),
  celebrateOnboarded: session('tessel.celebrate.onboarded'),
} as const;
