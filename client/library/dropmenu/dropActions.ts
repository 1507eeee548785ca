import { createContext, useContext } from 'react';
import type { Drop } from '../../core/model/drop';
import type { Project } from '../../core/model/library';
import type { DropTarget } from '../changes/dropTargets';
import type { ViewRemoval } from '../changes/undoable';
import type { DragPayload } from '../store/createLibrary';

/**
 * What the drop menu, the pickers, the selection bar and dragging do to drops: the library's
 * write operations, and what the shell adds (the assistant). One that is missing is not offered.
 */
export interface DropActions {
  toggleFavorite(ids: string[]): void;
  togglePin(ids: string[]): void;
  toggleArchive(ids: string[]): void;
  addToProject(ids: string[], projectId: string): void;
  removeFromProject(ids: string[], projectId: string): void;
  addToCategory(ids: string[], slug: string): void;
  removeFromCategory(ids: string[], slug: string): void;
  addTagTo(ids: string[], tag: string): void;
  removeTagFrom(ids: string[], tag: string): void;
  /** What removing the drops from the current view takes them out of; null where it is not offered. */
  viewRemoval(ids: string[]): ViewRemoval | null;
  removeFromView(ids: string[]): void;
  deleteDrops(ids: string[]): void;
  restoreDrops(ids: string[]): void;
  /** Asks first, then deletes for good. */
  purgeDrops(ids: string[]): void;
  reprocess(id: string): void;
  copyLink(drop: Drop): void;
  copyContents(drop: Drop): void;
  duplicate(drop: Drop): void;
  dropOnTarget(target: DropTarget, payload: DragPayload): void;
  /** Makes a category (or finds one of that name) and answers its slug. */
  createCategory(name: string): Promise<string | null | undefined>;
  createProject(name: string): Promise<Project | null | undefined>;
  askAi(ids: string[]): void;
}

export type OfferedActions = Partial<DropActions>;

const DropActionsContext = createContext<OfferedActions>({});

export const DropActionsProvider = DropActionsContext.Provider;

export function useDropActions(): OfferedActions {
  return useContext(DropActionsContext);
}
