import { useState } from 'react';
import { useStore } from 'zustand';
import type { ServiceClient } from '../api/serviceClient';
import { TitleBar } from '../chrome/TitleBar';
import { codeMessage } from '../api/errorMessages';
import { SyncIndicator } from '../sync/SyncIndicator';
import type { SyncIndicatorAction } from '../sync/syncIndicator';
import type { Library } from '../../library/store/createLibrary';
import { ShellDropList } from './ShellDropList';
import { useLibraryLoading, type ActiveWorkspace } from './useLibraryLoading';
import { useTranslation } from 'react-i18next';

interface Props {
  library: Library;
  client: ServiceClient;
  workspace: ActiveWorkspace;
  connectSlack(): void;
  openSettings(): void;
}

/** The loaded library under the title bar with its sync indicator. */
export function ShellLibrary({ library, client, workspace, connectSlack, openSettings }: Props) {
  const { t } = useTranslation('tessel');
  const [failure, setFailure] = useState<string | null>(null);
  const sync = useLibraryLoading(library, client, workspace, setFailure);
  const status = useStore(library.store, (state) => state.status);

  const act = (action: SyncIndicatorAction) => {
    if (action === 'syncNow') {
      setFailure(null);
      void sync.syncNow();
    } else if (action === 'connectApps') connectSlack();
    else openSettings();
  };

  return (
    <>
      <TitleBar
        shell={{ sidebarOpen: false }}
        end={<SyncIndicator status={status} onAction={act} />}
      />
      {failure !== null && (
        <p className="shell-notice" role="alert">
          {codeMessage(failure, t)}
        </p>
      )}
      <ShellDropList library={library} />
    </>
  );
}
