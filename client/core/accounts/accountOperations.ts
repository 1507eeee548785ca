import type { SessionUser } from '../model/people';
import type { Workspace } from '../model/workspace';
import type { JoinableWorkspace } from './joinableWorkspace';

/** One signed-in account as the account switcher shows it. */
export interface AccountEntry {
  user: SessionUser;
  /** The account of this window. */
  active: boolean;
  workspaces: Workspace[];
  activeWorkspaceId: string | null;
  /** Workspaces this account could join. */
  joinable: JoinableWorkspace[];
}

export type TeamIntent = 'new' | 'join';

/** What the signed-in shell may do with the accounts kept on this computer. */
export interface AccountOperations {
  list(): Promise<AccountEntry[]>;
  switchTo(userId: string, workspaceId?: string, team?: TeamIntent): Promise<void>;
  signOut(userId: string): Promise<void>;
  signOutAll(): Promise<void>;
  addAccount(): void;
}
