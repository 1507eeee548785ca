import type { Fetch } from './authorisedFetch';
export interface WorkspaceTag {
  /** The active workspace's id, sent as `x-tessel-workspace`. */
  id: string;
  /** Runs with the workspace the service reports active when it is not this one. */
  onChanged: (activeId: string) => void;
}

export const WORKSPACE_HEADER = 'x-tessel-workspace';

let current: WorkspaceTag | null = null;

/** Set when a workspace becomes active; cleared when the library shell goes away. */
export function setWorkspaceTag(tag: WorkspaceTag | null): void {
  current = tag;
}

export function workspaceTag(): WorkspaceTag | null {
  return current;
}

/** Follows a switch made elsewhere when a refusal names another active workspace. */
export function checkWorkspaceChanged(body: unknown): void {
  const tag = current;
  if (!tag || typeof body !== 'object' || body === null) return;
  const { error, activeId } = body as Record<string, unknown>;
  if (error === 'workspace_changed' && typeof activeId === 'string' && activeId !== tag.id) {
    tag.onChanged(activeId);
  }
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
