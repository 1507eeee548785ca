import { errorCode } from '../../core/api/errors';
import type { Drop } from '../../core/model/drop';
import { MAX_IDS } from '../../core/model/requestFields';
import { nowIso, uniq, type ChangeContext } from './context';
import { chooseMoveTo, followLeavingDrops } from './leaveView';
import { chunks } from './patches';
import { insertDrops, removeDrops, updateTrash } from './storeDrops';

/** Brings drops back from the Trash; rejects when none came back. */
export type Restorer = (ids: readonly string[]) => Promise<void>;

/**
 * Deleting with a hold: the drops leave the store at once and wait in a side table while the
 * request waits (the write bookkeeping's hold), so that taking the delete back sends nothing.
 */
export function createDeferredDeletes(context: ChangeContext, restore: Restorer) {
  const { library } = context;
  // The drops held out of the store by id, while their deletion waits or is on its way.
  const held = new Map<string, Drop>();
  // Deletions on their way, so that what must follow them (an undo, the close) can wait.
  const sending = new Set<Promise<void>>();

  function leaveTrash(ids: readonly string[]): void {
    const gone = new Set(ids);
    updateTrash(library, (trash) => trash.filter((drop) => !gone.has(drop.id)));
  }

  /** Sends a deletion in requests of 500 ids; what failed comes back, in this workspace only. */
  function send(ids: readonly string[], started: number): Promise<void> {
    const request = (async () => {
      const { client } = context.services();
      const parts = chunks(ids, MAX_IDS);
      let done = 0;
      try {
        for (const part of parts) {
          await context.track(client.bulkDelete({ ids: part }));
          done += 1;
        }
      } catch (error) {
        const failed = parts.slice(done).flat();
        const drops = failed.map((id) => held.get(id)).filter((drop) => drop !== undefined);
        for (const id of ids) held.delete(id);
        // A late failure of a workspace left behind never brings its drops into this one.
        if (context.generation() !== started || drops.length === 0) return;
        insertDrops(library, drops);
        leaveTrash(failed);
        context.notices.show({
          type: 'writeFailed',
          action: 'delete',
          count: failed.length,
          code: errorCode(error),
          retry: () => deleteDrops(failed),
        });
        return;
      }
      for (const id of ids) held.delete(id);
    })();
    sending.add(request);
    void request.finally(() => sending.delete(request));
    return request;
  }

  /** Puts held drops back into the store unsent; answers those that were held. */
  function takeBack(ids: readonly string[]): Drop[] {
    const released = context.services().writes.releaseHeld(ids);
    const drops = released.map((id) => held.get(id)).filter((drop) => drop !== undefined);
    for (const id of released) held.delete(id);
    insertDrops(library, drops);
    leaveTrash(released);
    return drops;
  }

  async function undoDeletion(ids: readonly string[], sent: () => Promise<void>): Promise<void> {
    takeBack(ids);
    const { byId } = library.access.read();
    if (ids.every((id) => byId.has(id))) return;
    // Sent already: once the deletion is through, the drops come back from the Trash.
    await sent();
    const gone = ids.filter((id) => !library.access.read().byId.has(id));
    if (gone.length > 0) await restore(gone);
  }

  function deleteDrops(ids: readonly string[]): void {
    const { writes } = context.services();
    const { byId } = library.access.read();
    const drops = uniq(ids)
      .map((id) => byId.get(id))
      .filter((drop): drop is Drop => drop !== undefined && !writes.isHeld(drop.id));
    if (drops.length === 0) return;
    const targets = drops.map((drop) => drop.id);
    const moveTo = chooseMoveTo(library, targets);
    const now = nowIso();
    for (const drop of drops) held.set(drop.id, drop);
    removeDrops(library, targets);
    const gone = new Set(targets);
    updateTrash(library, (trash) => [
      ...drops.map((drop) => ({ ...drop, deletedAt: now })),
      ...trash.filter((drop) => !gone.has(drop.id)),
    ]);
    followLeavingDrops(library, targets, moveTo);
    const started = context.generation();
    let sent: Promise<void> = Promise.resolve();
    writes.holdDeletion(targets, (heldIds) => {
      sent = send(heldIds, started);
    });
    context.offerUndo(
      { run: () => undoDeletion(targets, () => sent) },
      { type: 'deleted', count: targets.length },
      targets,
    );
  }

  /**
   * Sends the held deletions of `ids` now and waits for them; answers the ids whose deletion
   * failed (they are back in the store, and the failure is told).
   */
  async function commitNow(ids: readonly string[]): Promise<string[]> {
    const released = context.services().writes.releaseHeld(ids);
    if (released.length === 0) return [];
    await send(released, context.generation());
    const { byId } = library.access.read();
    return released.filter((id) => byId.has(id));
  }

  return {
    deleteDrops,
    takeBack,
    commitNow,
    /** The drops whose deletion waits, as the Trash shows them. */
    heldDrops(): Drop[] {
      const now = nowIso();
      return [...held.values()].map((drop) => ({ ...drop, deletedAt: drop.deletedAt ?? now }));
    },
    /** Sends every held deletion now and waits for all that are on their way. */
    async sendAll(): Promise<void> {
      context.services().writes.sendHeldDeletions();
      await Promise.allSettled([...sending]);
    },
    forget(): void {
      held.clear();
    },
  };
}

export type DeferredDeletes = ReturnType<typeof createDeferredDeletes>;
