import type { Fetch } from './authorisedFetch';

export interface WorkspaceTag {
  /** The active workspace's id, sent as `x-tessel-workspace`. */
  id: string;
  /** Runs with the workspace the service reports active when it is not this one. */
  onChanged: (activeId: string) => void;
}

export const WORKSPACE_HEADER = 'x-tessel-workspace';

/** The refusal of a request tagged with a workspace that is no longer the active one. */
export const WORKSPACE_CHANGED = 'workspace_changed';

let current: WorkspaceTag | null = null;

/** Set when a workspace becomes active; cleared when the library shell goes away. */
export function setWorkspaceTag(tag: WorkspaceTag | null): void {
  current = tag;
}

export function workspaceTag(): WorkspaceTag | null {
  return current;
}

/**
 * Follows a switch made elsewhere when the service names another workspace active; answers
 * whether it does, so that what came with that name is not taken for the tagged workspace's.
 */
export function followActiveWorkspace(activeId: string): boolean {
  const tag = current;
  if (!tag || activeId === tag.id) return false;
  tag.onChanged(activeId);
  return true;
}

/** Follows a switch made elsewhere when a refusal names another active workspace. */
export function checkWorkspaceChanged(body: unknown): void {
  if (typeof body !== 'object' || body === null) return;
  const { error, activeId } = body as Record<string, unknown>;
  if (error === WORKSPACE_CHANGED && typeof activeId === 'string') followActiveWorkspace(activeId);
}

/**
 * Tags every request with the active workspace and runs the workspace-changed check on each 409,
 * reading a copy so the caller still gets the whole response.
 */
export function createTaggingFetch(send: Fetch): Fetch {
  return async (input, init) => {
    const tag = current;
    const request = new Request(input, init);
    if (tag) request.headers.set(WORKSPACE_HEADER, tag.id);
    const response = await send(request);
    if (response.status === 409) {
      await response
        .clone()
        .json()
        .then(checkWorkspaceChanged, () => undefined);
    }
    return response;
  };
}
