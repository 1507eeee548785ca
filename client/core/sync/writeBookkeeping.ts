/** How long a deletion waits before it is sent, so that undoing it needs no request. */
export const DELETE_HOLD_MS = 8_000;

/** One deletion being held back. */
export interface HeldDeletion {
  /** The ids it still holds: those of the request that were not held already, less any let go. */
  readonly ids: readonly string[];
  /** Takes the deletion back unsent; false when it has been sent already. */
  cancel(): boolean;
  /** Sends it now rather than when its time is up. */
  sendNow(): void;
}

interface Hold extends HeldDeletion {
  release(ids: readonly string[]): void;
}

/** The workspace's lists that refreshes bring whole. */
export type WorkspaceList = 'categories' | 'projects';

/**
 * What writes in progress tell refreshes: drops with writes in flight are never overwritten,
 * drops deleted but not yet sent never come back, and the categories or projects are not
 * replaced while a change to that list (a project being created, say) is on its way.
 */
export function createWriteBookkeeping() {
  const writes = new Map<string, number>();
  const held = new Map<string, Hold>();
  const listWrites: Record<WorkspaceList, number> = { categories: 0, projects: 0 };

  function holdDeletion(ids: readonly string[], send: (ids: string[]) => void): HeldDeletion {
    let own = [...new Set(ids)].filter((id) => !held.has(id));
    let open = true;
    const finish = () => {
      open = false;
      clearTimeout(timer);
      for (const id of own) held.delete(id);
    };
    const deletion: Hold = {
      get ids() {
        return own;
      },
      cancel() {
        if (!open) return false;
        finish();
        return true;
      },
      sendNow() {
        if (!open) return;
        finish();
        if (own.length > 0) send(own);
      },
      release(gone) {
        own = own.filter((id) => !gone.includes(id));
        for (const id of gone) held.delete(id);
        if (own.length === 0) finish();
      },
    };
    const timer = setTimeout(deletion.sendNow, DELETE_HOLD_MS);
    for (const id of own) held.set(id, deletion);
    return deletion;
  }

  /** Lets held ids go unsent, whichever deletions hold them; answers those that were held. */
  function releaseHeld(ids: readonly string[]): string[] {
    const byDeletion = new Map<Hold, string[]>();
    for (const id of new Set(ids)) {
      const deletion = held.get(id);
      if (deletion) byDeletion.set(deletion, [...(byDeletion.get(deletion) ?? []), id]);
    }
    for (const [deletion, gone] of byDeletion) deletion.release(gone);
    return [...byDeletion.values()].flat();
  }

  return {
    beginWrite(id: string): void {
      writes.set(id, (writes.get(id) ?? 0) + 1);
    },
    endWrite(id: string): void {
      const count = (writes.get(id) ?? 0) - 1;
      if (count > 0) writes.set(id, count);
      else writes.delete(id);
    },
    writesInFlight: (id: string): number => writes.get(id) ?? 0,
    clearWrites(): void {
      writes.clear();
      listWrites.categories = 0;
      listWrites.projects = 0;
    },

    holdDeletion,
    releaseHeld,
    isHeld: (id: string): boolean => held.has(id),
    heldIds: (): Iterable<string> => held.keys(),
    /** Sends every deletion still held back. */
    sendHeldDeletions(): void {
      for (const deletion of new Set(held.values())) deletion.sendNow();
    },

    beginListWrite(list: WorkspaceList): void {
      listWrites[list] += 1;
    },
    endListWrite(list: WorkspaceList): void {
      listWrites[list] = Math.max(0, listWrites[list] - 1);
    },
    listWritesInFlight: (list: WorkspaceList): number => listWrites[list],
  };
}

export type WriteBookkeeping = ReturnType<typeof createWriteBookkeeping>;
