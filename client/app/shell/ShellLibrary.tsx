import { useCallback, useEffect, useMemo } from 'react';
import type { ExtrasClient } from '../../core/api/extrasClient';
import type { ServiceClient } from '../../core/api/serviceClient';
import { registerBeforeClose } from '../../core/boot/beforeClose';
import { ShellMenu } from '../../core/chrome/menu/ShellMenu';
import { TitleBar } from '../../core/chrome/TitleBar';
import type { Workspace } from '../../core/model/workspace';
import type { LibrarySync } from '../../core/sync/librarySync';
import type { SyncIndicatorAction } from '../../core/sync/syncIndicator';
import { changes, HeaderSearch, LibraryShell, type Library } from '../../library';
import { ShellSyncIndicator } from './ShellSyncIndicator';
import { useCreateProject } from './useCreateProject';
import { useLibraryLoading } from './useLibraryLoading';

interface Props {
  library: Library;
  sync: LibrarySync;
  client: ServiceClient;
  /** Takes the items other applications share. */
  shares: Pick<ExtrasClient, 'takeShare'>;
  userId: string;
  workspaces: readonly Workspace[];
  activeId: string;
  /** The service has another workspace active. */
  onWorkspaceChanged(activeId: string): void;
  connectSlack(): void;
  openSettings(): void;
}

/** The library of the active workspace, loaded and kept current, under the title bar. */
export function ShellLibrary(props: Props) {
  const { library, sync, client, workspaces, activeId, connectSlack, openSettings } = props;
  const shared = workspaces.find((workspace) => workspace.id === activeId)?.personal === false;
  useLibraryLoading(library, sync, client, { id: activeId, shared }, props.onWorkspaceChanged);
  // Changes go out through the signed-in client and the loading's bookkeeping; the window
  // closes only once held deletions are sent and writes on their way have landed (or 1.5 s).
  useEffect(() => {
    changes.configure({ client, writes: sync.writes, boost: sync.boost });
    return registerBeforeClose(changes.settle);
  }, [client, sync]);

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
      <TitleBar
        shell={shell}
        centre={<HeaderSearch />}
        end={<ShellSyncIndicator library={library} onAction={act} />}
      />
    ),
    [library, act],
  );
  const createProject = useCreateProject(library, changes);
  const commands = useMemo(() => ({ createProject }), [createProject]);

  return (
    <LibraryShell
      library={library}
      userId={props.userId}
      workspaceId={activeId}
      workspaces={workspaces}
      client={client}
      writes={sync.writes}
      changes={changes}
      titleBar={titleBar}
      sidebarTop={<ShellMenu />}
      commands={commands}
      capture={client}
      shares={props.shares}
    />
  );
}
