import { errorCode, TesselApiError } from '../../core/api/errors';
import type { Drop } from '../../core/model/drop';
import { MAX_IDS } from '../../core/model/requestFields';
import { NO_SELECTION } from '../store/state';
import { uniq, type ChangeContext } from './context';
import type { DeferredDeletes } from './deferredDelete';
import { chunks } from './patches';
import { insertDrops, removeDrops, updateTrash } from './storeDrops';

/** Ids whose requests failed, with the failure's code. */
interface Failed {
  ids: string[];
  code: string;
}

function among(drops: readonly Drop[], ids: readonly string[]): Drop[] {
  const wanted = new Set(ids);
  return drops.filter((drop) => wanted.has(drop.id));
}

/** Newest deleted first, as the Trash lists them. */
function byDeletedAt(drops: Drop[]): Drop[] {
  return drops.sort((a, b) => ((b.deletedAt ?? '') > (a.deletedAt ?? '') ? 1 : -1));
}

/** The Trash's operations: restoring and deleting for good. */
export function createTrash(context: ChangeContext, deletes: () => DeferredDeletes) {
  const { library } = context;

  /** Takes drops off the Trash list and lets go of what showed them; answers what it held. */
  function leaveTrashList(ids: readonly string[]): Drop[] {
    const gone = new Set(ids);
    const { trash, activeId } = library.store.getState();
    const taken = (trash ?? []).filter((drop) => gone.has(drop.id));
    library.store.setState({
      trash: trash === null ? null : trash.filter((drop) => !gone.has(drop.id)),
      selection: NO_SELECTION,
      ...(activeId !== null && gone.has(activeId) ? { panelOpen: false, activeId: null } : {}),
    });
    return taken;
  }

  function backToTrashList(drops: readonly Drop[]): void {
    const ids = new Set(drops.map((drop) => drop.id));
    updateTrash(library, (trash) =>
      byDeletedAt([...drops, ...trash.filter((drop) => !ids.has(drop.id))]),
    );
  }

  /** Sends restores of 500 ids each, in order; the answers take their place in the store. */
  async function sendRestore(ids: readonly string[]): Promise<Failed | null> {
    const { client } = context.services();
    const started = context.generation();
    const parts = chunks(ids, MAX_IDS);
    for (const [at, part] of parts.entries()) {
      try {
        const answer = await context.track(client.bulkRestore({ ids: part }));
        if (context.generation() !== started) return null;
        insertDrops(library, answer?.drops ?? []);
      } catch (error) {
        if (context.generation() !== started) return null;
        return { ids: parts.slice(at).flat(), code: errorCode(error) };
      }
    }
    return null;
  }

  async function restoreDrops(ids: readonly string[]): Promise<void> {
    const targets = uniq(ids);
    if (targets.length === 0) return;
    const listed = leaveTrashList(targets);
    context.notices.settleDeleted(targets);
    const returned = new Set(
      deletes()
        .takeBack(targets)
        .map((drop) => drop.id),
    );
    const others = listed.filter((drop) => !returned.has(drop.id));
    insertDrops(
      library,
      others.map((drop) => ({ ...drop, deletedAt: null })),
    );
    const listedIds = new Set(listed.map((drop) => drop.id));
    const unlisted = targets.filter((id) => !returned.has(id) && !listedIds.has(id));
    const failed = await sendRestore([...others.map((drop) => drop.id), ...unlisted]);
    if (!failed) {
      context.notices.show({ type: 'restored', count: targets.length });
      return;
    }
    removeDrops(library, failed.ids);
    backToTrashList(among(listed, failed.ids));
    context.notices.show({
      type: 'writeFailed',
      action: 'restore',
      count: failed.ids.length,
      code: failed.code,
      retry: () => void restoreDrops(failed.ids),
    });
  }

  /** Brings drops back from the Trash for an undo; rejects when none came back. */
  async function restoreQuietly(ids: readonly string[]): Promise<void> {
    leaveTrashList(ids);
    const failed = await sendRestore(ids);
    if (failed) throw new TesselApiError(failed.code, 0);
    const { byId } = library.access.read();
    if (!ids.some((id) => byId.has(id))) throw new TesselApiError('not_found', 404);
  }

  async function purgeDrops(ids: readonly string[]): Promise<void> {
    let targets = uniq(ids);
    if (targets.length === 0) return;
    const listed = leaveTrashList(targets);
    context.notices.settleDeleted(targets);
    // Held deletions go first, in one request, so that there is something to delete for good.
    const notDeleted = new Set(await deletes().commitNow(targets));
    targets = targets.filter((id) => !notDeleted.has(id));
    const { client } = context.services();
    const started = context.generation();
    const parts = chunks(targets, MAX_IDS);
    for (const [at, part] of parts.entries()) {
      try {
        await context.track(client.purgeDrops({ ids: part }));
      } catch (error) {
        if (context.generation() !== started) return;
        const failed = parts.slice(at).flat();
        backToTrashList(among(listed, failed));
        context.notices.show({
          type: 'writeFailed',
          action: 'purge',
          count: failed.length,
          code: errorCode(error),
          retry: () => void purgeDrops(failed),
        });
        return;
      }
    }
    if (targets.length > 0) context.notices.show({ type: 'purged', count: targets.length });
  }

  async function emptyTrash(): Promise<void> {
    if (library.store.getState().trash === null) await library.loadTrash();
    const { trash } = library.store.getState();
    if (trash) await purgeDrops(trash.map((drop) => drop.id));
  }

  return { restoreDrops, restoreQuietly, purgeDrops, emptyTrash };
}
