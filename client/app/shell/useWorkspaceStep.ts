import { useCallback, useEffect, useRef, useState } from 'react';
import type { ServiceClient } from '../../core/api/serviceClient';
import { placeholderWorkspace, type Workspace } from '../../core/model/workspace';

export type WorkspaceStep =
  | { name: 'loading' }
  /** The account has no workspace yet: set-up happens on the web. */
  | { name: 'setup' }
  | { name: 'failed' }
  | { name: 'ready'; workspaces: Workspace[]; activeId: string };

/** The workspace the library opens: the one the service names active, else the first. */
export function chooseWorkspace(workspaces: Workspace[], activeId: string | null): string | null {
  const active = workspaces.find((workspace) => workspace.id === activeId);
  return (active ?? workspaces[0])?.id ?? null;
}

/**
 * Reads the workspace list (from the cache while the service is away); `retry` reads it again,
 * and `follow` follows a switch made elsewhere.
 */
export function useWorkspaceStep(client: Pick<ServiceClient, 'listWorkspaces'>) {
  const [step, setStep] = useState<WorkspaceStep>({ name: 'loading' });
  const attempt = useRef(0);
  // The workspace shown, known at once rather than at the next render.
  const shown = useRef<string | null>(null);
  const following = useRef(false);

  const show = useCallback((next: WorkspaceStep) => {
    shown.current = next.name === 'ready' ? next.activeId : null;
    setStep(next);
  }, []);

  const read = useCallback(() => {
    const mine = ++attempt.current;
    client.listWorkspaces().then(
      (list) => {
        if (mine !== attempt.current) return;
        const workspaces = list?.workspaces ?? [];
        const activeId = chooseWorkspace(workspaces, list?.activeId ?? null);
        show(activeId === null ? { name: 'setup' } : { name: 'ready', workspaces, activeId });
      },
      () => {
        if (mine === attempt.current) show({ name: 'failed' });
      },
    );
  }, [client, show]);

  useEffect(() => {
    read();
    return () => {
      attempt.current += 1;
    };
  }, [read]);

  const retry = useCallback(() => {
    show({ name: 'loading' });
    read();
  }, [read, show]);

  /**
   * The service has another workspace active (`reported`): reads the list again and shows the
   * workspace it names active (else the reported one). Answers the workspace switched to, or
   * null when there was nothing to follow. One switch is followed at a time; when the list
   * cannot be had, nothing changes and the next refusal tries again.
   */
  const follow = useCallback(
    async (reported: string): Promise<Workspace | null> => {
      if (following.current || shown.current === null || reported === shown.current) return null;
      following.current = true;
      const mine = ++attempt.current;
      try {
        const list = await client.listWorkspaces();
        if (mine !== attempt.current || !list) return null;
        const activeId = list.activeId ?? reported;
        const workspaces = list.workspaces.some((workspace) => workspace.id === activeId)
          ? list.workspaces
          : [...list.workspaces, placeholderWorkspace(activeId)];
        const switched = activeId !== shown.current;
        show({ name: 'ready', workspaces, activeId });
        return switched
          ? (workspaces.find((workspace) => workspace.id === activeId) ?? null)
          : null;
      } catch {
        return null;
      } finally {
        following.current = false;
      }
    },
    [client, show],
  );

  return { step, retry, follow };
}
