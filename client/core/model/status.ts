import type { Timestamp } from './drop';

export type SyncPhase =
  'idle' | 'reading-slack' | 'importing-history' | 'reading-links' | 'sorting' | 'analysing';

export interface SyncState {
  running: boolean;
  phase: SyncPhase;
  done: number;
  total: number;
  /** `budget_reached` means paused until tomorrow. */
  lastError: string | null;
  lastSyncAt: Timestamp | null;
}

export interface SlackChannelState {
  id: string;
  /** The conversation no longer exists. */
  missing?: boolean;
}

export interface SlackState {
  state: 'active' | 'needs_channel' | 'revoked';
  team: { name: string };
  channel: string | null;
  channels: SlackChannelState[];
  backfill: { done: boolean; messagesRead: number; reachedBack: Timestamp | null };
  lastSyncAt: Timestamp | null;
}

export interface Status {
  workspace: { id: string; name: string };
  sync: SyncState;
  /** Null when Slack was never connected. */
  slack: SlackState | null;
  configured: { slackApp: boolean; agents: boolean };
  /** Items waiting while reading is paused. */
  pending: number;
}

export interface SyncAnswer {
  status: Status;
}
