import type { DragPayload } from '../store/createLibrary';

/** A place in the sidebar that takes dragged drops. */
export type DropTarget =
  | { kind: 'category'; slug: string }
  | { kind: 'project'; projectId: string }
  | { kind: 'tag'; tag: string }
  | { kind: 'favorites' }
  | { kind: 'archive' }
  | { kind: 'trash' };

/** What a drop on a target does, by the operations it runs. */
export interface TargetOperations {
  addToCategory(ids: string[], slug: string): Promise<void>;
  addToProject(ids: string[], projectId: string): Promise<void>;
  addTagTo(ids: string[], tag: string): Promise<void>;
  favorite(ids: string[]): Promise<void>;
  archive(ids: string[]): Promise<void>;
  deleteDrops(ids: string[]): void;
}

/**
 * Runs what dropping dragged drops on a target does. Only drops the store still holds count: a
 * drag may outlive its drops (deleted meanwhile, or another workspace's).
 */
export async function dropOnTarget(
  target: DropTarget,
  payload: DragPayload,
  held: (id: string) => boolean,
  operations: TargetOperations,
): Promise<void> {
  const ids = payload.drops.map((drop) => drop.id).filter(held);
  if (ids.length === 0) return;
  switch (target.kind) {
    case 'category':
      return operations.addToCategory(ids, target.slug);
    case 'project':
      return operations.addToProject(ids, target.projectId);
    case 'tag':
      return operations.addTagTo(ids, target.tag);
    case 'favorites':
      return operations.favorite(ids);
    case 'archive':
      return operations.archive(ids);
    case 'trash':
      return operations.deleteDrops(ids);
  }
}
