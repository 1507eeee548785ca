import type { Timestamp } from '../model/drop';
import type { Status, SyncPhase } from '../model/status';

/** A phase the indicator names; the service's `idle` reads as its first step. */
export type ShownPhase = Exclude<SyncPhase, 'idle'>;

export type SyncIndicatorState =
  | { name: 'loading' }
  | { name: 'notConnected' }
  | { name: 'needsChannel' }
  | { name: 'working'; phase: ShownPhase }
  | { name: 'paused'; pending: number }
  | { name: 'stopped'; error: string }
  | { name: 'upToDate'; syncedAt: Timestamp }
  | { name: 'never' };

/** What the indicator shows for a status record: the first state whose condition holds. */
export function syncIndicatorState(status: Status | null): SyncIndicatorState {
  if (!status) return { name: 'loading' };
  const { slack, sync } = status;
  if (!slack || slack.state === 'revoked') return { name: 'notConnected' };
  if (slack.state === 'needs_channel' || (!slack.channel && slack.channels.length === 0)) {
    return { name: 'needsChannel' };
  }
  if (sync.running) {
    return { name: 'working', phase: sync.phase === 'idle' ? 'reading-slack' : sync.phase };
  }
  if (sync.lastError === 'budget_reached') return { name: 'paused', pending: status.pending };
  if (sync.lastError) return { name: 'stopped', error: sync.lastError };
  if (!slack.backfill.done) return { name: 'working', phase: 'importing-history' };
  const syncedAt = sync.lastSyncAt ?? slack.lastSyncAt;
  if (syncedAt) return { name: 'upToDate', syncedAt };
  return { name: 'never' };
}

/** What a click on the indicator does in each state. */
export type SyncIndicatorAction =
  'syncNow' | 'connectApps' | 'pickConversation' | 'openConnections';

export function syncIndicatorAction(state: SyncIndicatorState): SyncIndicatorAction {
  switch (state.name) {
    case 'notConnected':
      return 'connectApps';
    case 'needsChannel':
      return 'pickConversation';
    case 'stopped':
      return 'openConnections';
    default:
      return 'syncNow';
  }
}
