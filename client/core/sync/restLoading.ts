import { errorCode } from '../api/errors';
import type { ListRest } from '../cache/cachedDropList';
import type { Drop } from '../model/drop';
import { knownNewestFirst, mergeNewestFirst } from '../model/dropOrder';
import type { LoadedLibrary } from './libraryStore';
import { indexList } from './indexList';
import type { LoadContext } from './loading';
import { afterPaint, nextTask } from './slices';

/** What the rest of a list being taken in must know of changes made meanwhile. */
export interface ArrivingRest {
  /** Ids that a delta removed: a part still to come may hold them, and must not bring them. */
  removed: Set<string>;
}

/**
 * The drops shown with `arrived` added: drops the store holds already (a delta brought a newer
 * copy, or a pinned drop came with the first part), removed meanwhile, or deleted but not sent
 * yet stay as the store has them. Both lists are newest first, so the new drops go after the
 * rows shown, which never move.
 */
function withArrived(
  current: Pick<LoadedLibrary, 'byId' | 'drops'>,
  arrived: readonly Drop[],
  { writes }: LoadContext,
  { removed }: ArrivingRest,
): Pick<LoadedLibrary, 'byId' | 'drops'> {
  const added = arrived.filter(
    (drop) => !current.byId.has(drop.id) && !removed.has(drop.id) && !writes.isHeld(drop.id),
  );
  if (added.length === 0) return current;
  const byId = new Map(current.byId);
  for (const drop of added) byId.set(drop.id, drop);
  const drops = knownNewestFirst(current.drops)
    ? mergeNewestFirst(current.drops, added)
    : current.drops.concat(added);
  return { byId, drops };
}

/**
 * Takes the rest of a list in behind the drops shown, a part per task. The store shows more
 * each time what has arrived matches what it shows, so a large library is derived and drawn a
 * few times in all, not once per part; the last showing says the library is complete.
 */
export async function takeRest(
  context: LoadContext,
  rest: ListRest,
  started: number,
): Promise<void> {
  const { store, generation } = context;
  const arriving: ArrivingRest = { removed: new Set() };
  context.arriving = arriving;
  const stale = () => generation() !== started;
  let arrived: Drop[] = [];
  try {
    // The first rows are drawn before anything else is read.
    await afterPaint();
    for (let done = false; !done;) {
      if (stale()) return rest.stop();
      const part = await rest.next();
      if (stale()) return rest.stop();
      done = part === null;
      if (part) for (const drop of part) arrived.push(drop);
      if (!done && arrived.length < store.read().drops.length) continue;
      // Never in the task that parsed the part.
      await nextTask();
      if (stale()) return rest.stop();
      const before = store.read();
      const change: Partial<LoadedLibrary> = {
        ...withArrived(before, arrived, context, arriving),
        partial: !done,
      };
      await store.prepare?.(change);
      await nextTask();
      if (stale()) return rest.stop();
      const now = store.read();
      // A change made between the two tasks (a delta, a local write) is taken into account.
      if (now.byId !== before.byId || now.drops !== before.drops) {
        Object.assign(change, withArrived(now, arrived, context, arriving));
      }
      store.write(change);
      arrived = [];
    }
  } catch (error) {
    if (!stale()) await loadWholeInstead(context, started, error);
  } finally {
    if (context.arriving === arriving) context.arriving = null;
  }
}

/**
 * The rest could not be read (a damaged cache): the whole list is asked of the service instead.
 * If that fails too, no part of the list stays shown as if it were the library.
 */
async function loadWholeInstead(
  { client, store, writes, generation }: LoadContext,
  started: number,
  cause: unknown,
): Promise<void> {
  const stale = () => generation() !== started;
  try {
    const list = await client.listDrops();
    if (stale()) return;
    if (!list) throw cause;
    const indexed = await indexList(list, writes, stale);
    if (!indexed) return;
    store.write({ ...indexed, serverTime: list.serverTime, partial: false });
    store.pruneSelection();
  } catch (error) {
    if (stale()) return;
    store.write({
      load: 'error',
      loadError: errorCode(error),
      partial: false,
      byId: new Map(),
      drops: [],
    });
  }
}
