import { useCallback, useEffect, useRef, useState } from 'react';
import type { ServiceClient } from '../../core/api/serviceClient';
import type { Workspace } from '../../core/model/workspace';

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

/** Reads the workspace list (from the cache while the service is away); `retry` reads it again. */
export function useWorkspaceStep(client: Pick<ServiceClient, 'listWorkspaces'>) {
  const [step, setStep] = useState<WorkspaceStep>({ name: 'loading' });
  const attempt = useRef(0);

  const read = useCallback(() => {
    const mine = ++attempt.current;
    client.listWorkspaces().then(
      (list) => {
        if (mine !== attempt.current) return;
        const workspaces = list?.workspaces ?? [];
        const activeId = chooseWorkspace(workspaces, list?.activeId ?? null);
        setStep(activeId === null ? { name: 'setup' } : { name: 'ready', workspaces, activeId });
      },
      () => {
        if (mine === attempt.current) setStep({ name: 'failed' });
      },
    );
  }, [client]);

  useEffect(() => {
    read();
    return () => {
      attempt.current += 1;
    };
  }, [read]);

  const retry = useCallback(() => {
    setStep({ name: 'loading' });
    read();
  }, [read]);

  return { step, retry };
}
