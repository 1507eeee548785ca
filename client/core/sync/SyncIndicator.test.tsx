import { fireEvent, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { renderChrome } from '../chrome/testing/renderChrome';
import type { SlackState, Status } from '../model/status';
import { SyncIndicator } from './SyncIndicator';
import { makeStatus } from './testing/serviceDouble';

const MINUTE = 60_000;
const ago = (ms: number) => new Date(Date.now() - ms).toISOString();

function slack(change: Partial<SlackState> = {}): SlackState {
  return {
    state: 'active',
    team: { name: 'Team' },
    channel: 'C1',
    channels: [{ id: 'C1' }],
    backfill: { done: true, messagesRead: 10, reachedBack: null },
    lastSyncAt: null,
    ...change,
  };
}

function status(
  sync: Partial<Status['sync']>,
  slackState: SlackState | null = slack(),
  pending = 0,
) {
  return makeStatus({ sync: { ...makeStatus().sync, ...sync }, slack: slackState, pending });
}

describe('the sync indicator', () => {
  const connectHint = 'Bring in links from the apps you save to.';
  const channelHint = 'Pick a Slack conversation to start syncing.';
  const backfilling = slack({ backfill: { done: false, messagesRead: 0, reachedBack: null } });

  it.each([
    ['loading', 'Checking sync', 'Sync now', 'syncNow', null],
    ['notConnected', 'Connect your apps', connectHint, 'connectApps', status({}, null)],
    [
      'notConnected',
      'Connect your apps',
      connectHint,
      'connectApps',
      status({}, slack({ state: 'revoked' })),
    ],
    [
      'needsChannel',
      'Not syncing',
      channelHint,
      'pickConversation',
      status({}, slack({ state: 'needs_channel' })),
    ],
    [
      'needsChannel',
      'Not syncing',
      channelHint,
      'pickConversation',
      status({}, slack({ channel: null, channels: [] })),
    ],
    [
      'working',
      'Reading Slack',
      'Checking your Slack conversation for new messages.',
      'syncNow',
      status({ running: true, phase: 'idle', lastError: 'slack_auth' }),
    ],
    [
      'working',
      'Analyzing',
      'Writing a short summary and tags for each new drop.',
      'syncNow',
      status({ running: true, phase: 'analysing' }),
    ],
    [
      'paused',
      'Paused until tomorrow',
      "Today's limit is reached. 1 more drop comes in tomorrow.",
      'syncNow',
      status({ lastError: 'budget_reached' }, slack(), 1),
    ],
    [
      'paused',
      'Paused until tomorrow',
      "Today's limit is reached. 12 more drops come in tomorrow.",
      'syncNow',
      status({ lastError: 'budget_reached' }, slack(), 12),
    ],
    [
      'stopped',
      'Sync stopped',
      'Slack refused the connection. Connect again.',
      'openConnections',
      status({ lastError: 'slack_auth' }),
    ],
    [
      'stopped',
      'Sync stopped',
      'Something broke on our side. Try again.',
      'openConnections',
      status({ lastError: 'new_code' }),
    ],
    [
      'working',
      'Importing history',
      'Slack lets new apps read about 900 messages an hour. Your newest drops come first.',
      'syncNow',
      status({ lastSyncAt: ago(0) }, backfilling),
    ],
    [
      'upToDate',
      'Up to date',
      'Synced just now. Click to check again.',
      'syncNow',
      status({ lastSyncAt: ago(10_000) }),
    ],
    [
      'upToDate',
      'Up to date',
      /^Synced 5 min\. ago\. Click to check again\.$/,
      'syncNow',
      status({}, slack({ lastSyncAt: ago(5 * MINUTE) })),
    ],
    ['never', 'Not synced yet', 'Sync now', 'syncNow', status({})],
  ] as const)('%s: "%s"', (state, label, hint, action, record) => {
    const onAction = vi.fn();
    renderChrome(<SyncIndicator status={record} onAction={onAction} />);
    const button = screen.getByRole('button', { name: label });
    expect(button).toHaveClass(`sync-indicator--${state}`);
    expect(button.title).toMatch(hint);
    fireEvent.click(button);
    expect(onAction).toHaveBeenCalledWith(action);
  });
});
