import { useEffect, useRef } from 'react';
import type { ServiceClient } from '../../core/api/serviceClient';
import { setWorkspaceTag, workspaceTag, type WorkspaceTag } from '../../core/api/workspaceTag';
import type { LibrarySync } from '../../core/sync/librarySync';
import type { Library } from '../../library';

export interface ActiveWorkspace {
  id: string;
  /** Not the user's personal workspace. */
  shared: boolean;
}

/**
 * Loads the library for the active workspace and keeps it current while mounted: the loading
 * operations over the library store, the store's own service calls, and polling. Another
 * workspace forgets the previous one and loads from scratch (from its cache first).
 *
 * Every request names the workspace shown; when the service has another one active it says so,
 * and `onWorkspaceChanged` hears the one it names. The old workspace is forgotten before the
 * requests name the new one, so no answer for the new one is taken for the old.
 */
export function useLibraryLoading(
  library: Library,
  sync: LibrarySync,
  client: Pick<ServiceClient, 'listTrash'>,
  workspace: ActiveWorkspace,
  onWorkspaceChanged: (activeId: string) => void,
): void {
  const loaded = useRef<string | null>(null);
  const changed = useRef(onWorkspaceChanged);
  useEffect(() => {
    changed.current = onWorkspaceChanged;
  });
  const { id, shared } = workspace;

  useEffect(() => {
    if (loaded.current !== null && loaded.current !== id) sync.resetForWorkspace(shared);
    else if (library.access.read().sharedWorkspace !== shared) {
      library.access.write({ sharedWorkspace: shared });
    }
    loaded.current = id;
    const tag: WorkspaceTag = { id, onChanged: (activeId) => changed.current(activeId) };
    setWorkspaceTag(tag);
    library.configure({
      refresh: () => sync.refresh(),
      listTrash: async () => (await client.listTrash())?.drops ?? [],
      workspaceId: () => id,
    });
    const stop = sync.startPolling();
    return () => {
      // What polling still sends on stopping belongs to this workspace.
      stop();
      if (workspaceTag() === tag) setWorkspaceTag(null);
    };
  }, [library, client, sync, id, shared]);
}
