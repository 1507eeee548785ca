export type WorkspaceRole = 'owner' | 'admin' | 'member';

export interface Workspace {
  id: string;
  name: string;
  slug: string;
  logo: string | null;
  /** The user's own single-person workspace. */
  personal: boolean;
  role: WorkspaceRole;
}

export interface WorkspaceList {
  workspaces: Workspace[];
  activeId: string | null;
}

export interface ActiveWorkspaceAnswer {
  activeId: string;
}

/** Stands in for a workspace the client knows only by id. */
export function placeholderWorkspace(id: string): Workspace {
  return { id, name: '', slug: id, logo: null, personal: false, role: 'member' };
}
