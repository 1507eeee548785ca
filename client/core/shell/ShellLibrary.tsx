import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from 'sonner';
import { codeMessage } from '../api/errorMessages';
import type { ServiceClient } from '../api/serviceClient';
import { ShellMenu } from '../chrome/menu/ShellMenu';
import { TitleBar } from '../chrome/TitleBar';
import type { Workspace } from '../model/workspace';
import type { SyncIndicatorAction } from '../sync/syncIndicator';
import { LibraryShell } from '../../library';
import type { Library } from '../../library/store/createLibrary';
import { ShellSyncIndicator } from './ShellSyncIndicator';
import { useLibraryLoading } from './useLibraryLoading';

interface Props {
  library: Library;
  client: ServiceClient;
  userId: string;
  workspaces: readonly Workspace[];
  activeId: string;
  connectSlack(): void;
  openSettings(): void;
}

/** The library of the active workspace, loaded and kept current, under the title bar. */
export function ShellLibrary(props: Props) {
  const { library, client, workspaces, activeId, connectSlack, openSettings } = props;
  const shared = workspaces.find((workspace) => workspace.id === activeId)?.personal === false;
  const { t } = useTranslation('tessel');
  const reportWriteFailure = useCallback((code: string) => toast(codeMessage(code, t)), [t]);
  const sync = useLibraryLoading(library, client, { id: activeId, shared }, reportWriteFailure);

  const act = useCallback(
    (action: SyncIndicatorAction) => {
      if (action === 'syncNow') void sync.syncNow();
      else if (action === 'connectApps') connectSlack();
      else openSettings();
    },
    [sync, connectSlack, openSettings],
  );
  const titleBar = useCallback(
    (shell: { sidebarOpen: boolean }) => (
      <TitleBar shell={shell} end={<ShellSyncIndicator library={library} onAction={act} />} />
    ),
    [library, act],
  );

  return (
    <LibraryShell
      library={library}
      userId={props.userId}
      workspaceId={activeId}
      workspaces={workspaces}
      client={client}
      writes={sync.writes}
      titleBar={titleBar}
      sidebarTop={<ShellMenu />}
    />
  );
}
