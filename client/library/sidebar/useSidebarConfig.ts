import { useCallback, useState } from 'react';
import { readSidebarConfig, writeSidebarConfig, type SidebarConfig } from '../prefs/sidebarConfig';

/** The sidebar configuration of one user in one workspace, stored as it changes. */
export function useSidebarConfig(userId: string, workspaceId: string) {
  const key = `${userId}.${workspaceId}`;
  const [entry, setEntry] = useState(() => ({
    key,
    config: readSidebarConfig(userId, workspaceId),
  }));
  // Another workspace has its own configuration.
  const config = entry.key === key ? entry.config : readSidebarConfig(userId, workspaceId);
  if (entry.key !== key) setEntry({ key, config });

  const update = useCallback(
    (change: (current: SidebarConfig) => SidebarConfig) => {
      setEntry((current) => {
        const next = change(current.config);
        writeSidebarConfig(userId, workspaceId, next);
        return { key, config: next };
      });
    },
    [key, userId, workspaceId],
  );
  return [config, update] as const;
}
