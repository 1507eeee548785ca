import { useStore } from 'zustand';
import { SyncIndicator } from '../../core/sync/SyncIndicator';
import type { SyncIndicatorAction } from '../../core/sync/syncIndicator';
import type { Library } from '../../library';

/** The sync indicator over the library's status, so a new status redraws only the indicator. */
export function ShellSyncIndicator({
  library,
  onAction,
}: {
  library: Library;
  onAction(action: SyncIndicatorAction): void;
}) {
  const status = useStore(library.store, (state) => state.status);
  return <SyncIndicator status={status} onAction={onAction} />;
}
