import type { ServiceClient } from '../../core/api/serviceClient';
import type { WorkspaceList, WriteBookkeeping } from '../../core/sync/writeBookkeeping';
import type { Library } from '../store/createLibrary';
import type { LibraryNotice, Notices } from './notices';
import type { UndoEntry, UndoStack } from './undoStack';

/** The service calls the changes make. */
export type ChangesClient = Pick<
  ServiceClient,
  | 'updateDrop'
  | 'bulkUpdate'
  | 'bulkDelete'
  | 'bulkRestore'
  | 'purgeDrops'
  | 'reprocessDrop'
  | 'dropNote'
  | 'createDrop'
  | 'renameTag'
  | 'deleteTag'
  | 'createCategory'
  | 'saveCategories'
  | 'createProject'
  | 'updateProject'
  | 'deleteProject'
  | 'listProjects'
>;

/** What the changes need from the rest of the client; the signed-in shell supplies it. */
export interface ChangeServices {
  client: ChangesClient;
  /** Shared with loading, so refreshes leave drops being written or deleted alone. */
  writes: WriteBookkeeping;
  /** Polls fast for a while, to show what the service does with a change. */
  boost(durationMs: number): void;
  writeText(text: string): Promise<void>;
}

/** What every change shares: the store, the services, the notices and the undo stack. */
export interface ChangeContext {
  library: Library;
  services(): ChangeServices;
  notices: Notices;
  undo: UndoStack;
  /** Raised when the workspace changes: nothing of the one left reaches the store again. */
  generation(): number;
  /**
   * Numbers a write to drops: an answer replaces a drop only when no later write to it started,
   * since an older answer may arrive last.
   */
  startWrite(ids: readonly string[]): number;
  isLatestWrite(id: string, write: number): boolean;
  /** Keeps a request in view until it settles, so that closing the window waits for it. */
  track<T>(request: Promise<T>): Promise<T>;
  /**
   * Shows the entry's notice with "Undo", pushing the entry unless it is on the stack already;
   * answers the notice's id.
   */
  offerUndo(entry: UndoEntry, notice: LibraryNotice, deletedIds?: readonly string[]): number;
}

/** Ids once each, in their order. */
export function uniq(ids: readonly string[]): string[] {
  return [...new Set(ids)];
}

export const nowIso = (): string => new Date().toISOString();

/**
 * Runs a change to the categories or the projects while refreshes leave that list alone, so a
 * list read before the change cannot put the old one back.
 */
export async function holdingList<T>(
  context: ChangeContext,
  list: WorkspaceList,
  change: () => Promise<T>,
): Promise<T> {
  const { writes } = context.services();
  const started = context.generation();
  writes.beginListWrite(list);
  try {
    return await change();
  } finally {
    if (context.generation() === started) writes.endListWrite(list);
  }
}
