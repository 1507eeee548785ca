import { useEffect, useMemo, useRef } from 'react';
import type { ServiceClient } from '../../core/api/serviceClient';
import { createLibrarySync, type LibrarySync } from '../../core/sync/librarySync';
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
 * `reportWriteFailure` must keep its identity, as a state setter does.
 */
export function useLibraryLoading(
  library: Library,
  client: ServiceClient,
  workspace: ActiveWorkspace,
  reportWriteFailure: (code: string) => void,
): LibrarySync {
  const sync = useMemo(
    () => createLibrarySync({ client, store: library.access, reportWriteFailure }),
    [library, client, reportWriteFailure],
  );
  const loaded = useRef<string | null>(null);
  const { id, shared } = workspace;

  useEffect(() => {
    if (loaded.current !== null && loaded.current !== id) sync.resetForWorkspace(shared);
    else if (library.access.read().sharedWorkspace !== shared) {
      library.access.write({ sharedWorkspace: shared });
    }
    loaded.current = id;
    library.configure({
      refresh: () => sync.refresh(),
      listTrash: async () => (await client.listTrash())?.drops ?? [],
      workspaceId: () => id,
    });
    return sync.startPolling();
  }, [library, client, sync, id, shared]);

  return sync;
}
