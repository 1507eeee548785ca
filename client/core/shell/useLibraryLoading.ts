import { useEffect, useMemo } from 'react';
import type { ServiceClient } from '../api/serviceClient';
import { createLibrarySync, type LibrarySync } from '../sync/librarySync';
import type { Library } from '../../library/store/createLibrary';

/**
 * Loads the library for the active workspace and keeps it current while mounted: the loading
 * operations over the library store, the store's own service calls, and polling.
 * `reportWriteFailure` must keep its identity, as a state setter does.
 */
export function useLibraryLoading(
  library: Library,
  client: ServiceClient,
  workspaceId: string,
  reportWriteFailure: (code: string) => void,
): LibrarySync {
  const sync = useMemo(
    () =>
      createLibrarySync({
        client,
        store: library.access,
        reportWriteFailure,
      }),
    [library, client, reportWriteFailure],
  );

  useEffect(() => {
    library.configure({
      refresh: () => sync.refresh(),
      listTrash: async () => (await client.listTrash())?.drops ?? [],
      workspaceId: () => workspaceId,
    });
    return sync.startPolling();
  }, [library, client, sync, workspaceId]);

  return sync;
}
