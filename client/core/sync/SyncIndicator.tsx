import { CircleAlert, CircleCheck, CirclePause, Link2, RefreshCw } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { codeMessage } from '../api/errorMessages';
import { formatRelativeTime } from '../i18n/format/dates';
import type { Translate } from '../model/labels';
import type { Status } from '../model/status';
import {
  syncIndicatorAction,
  syncIndicatorState,
  type SyncIndicatorAction,
  type SyncIndicatorState,
} from './syncIndicator';

interface Props {
  status: Status | null;
  /** Runs what a click means in the indicator's state. */
  onAction(action: SyncIndicatorAction): void;
}

function texts(state: SyncIndicatorState, t: Translate): { label: string; hint: string } {
  switch (state.name) {
    case 'loading':
      return { label: t('sync.checking'), hint: t('sync.syncNow') };
    case 'notConnected':
      return { label: t('sync.connect'), hint: t('sync.connectHint') };
    case 'needsChannel':
      return { label: t('sync.notSyncing'), hint: t('sync.needsChannelHint') };
    case 'working':
      return {
        label: t(`sync.phases.${state.phase}.label`),
        hint: t(`sync.phases.${state.phase}.hint`),
      };
    case 'paused':
      return { label: t('sync.paused'), hint: t('sync.pausedHint', { count: state.pending }) };
    case 'stopped':
      return { label: t('sync.stopped'), hint: codeMessage(state.error, t) };
    case 'upToDate': {
      const time = formatRelativeTime(state.syncedAt);
      const synced = time === null ? t('sync.syncedJustNow') : t('sync.syncedAt', { time });
      return { label: t('sync.upToDate'), hint: t('sync.upToDateHint', { synced }) };
    }
    case 'never':
      return { label: t('sync.never'), hint: t('sync.syncNow') };
  }
}

function Icon({ state }: { state: SyncIndicatorState }) {
  const props = { className: 'sync-indicator__icon', 'aria-hidden': true } as const;
  switch (state.name) {
    case 'notConnected':
    case 'needsChannel':
      return <Link2 {...props} />;
    case 'paused':
      return <CirclePause {...props} />;
    case 'stopped':
      return <CircleAlert {...props} />;
    case 'upToDate':
      return <CircleCheck {...props} />;
    default:
      return <RefreshCw {...props} />;
  }
}

/** The title bar's word on the service's sync: where it stands, and what a click does about it. */
export function SyncIndicator({ status, onAction }: Props) {
  const { t } = useTranslation('tessel');
  const state = syncIndicatorState(status);
  const { label, hint } = texts(state, t);
  return (
    <button
      type="button"
      className={`sync-indicator sync-indicator--${state.name}`}
      title={hint}
      aria-label={label}
      aria-busy={state.name === 'working' || state.name === 'loading'}
      onClick={() => onAction(syncIndicatorAction(state))}
    >
      <Icon state={state} />
      <span className="sync-indicator__label">{label}</span>
    </button>
  );
}
