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
 * The store shows more once what has arrived is this many times what it shows: each showing
 * copies the index and derives the list anew, so a few showings in all, growing fast.
 */
const GROWTH = 3;

/** Drops copied or added in one task while the next showing is made. */
const SLICE = 10_000;
/** Showings begun again because the store changed under them, before one is made straight. */
const RETRIES = 2;

type Shown = Pick<LoadedLibrary, 'byId' | 'drops'>;

/**
 * The drops shown with `arrived` added: drops the store holds already (a delta brought a newer
 * copy, or a pinned drop came with the first part), removed meanwhile, or deleted but not sent
 * yet stay as the store has them. Both lists are newest first, so the new drops go after the
 * rows shown, which never move. The index is copied a slice per task: `pause`, between slices,
 * answers false when the store changed meanwhile, and the showing is given up.
 */
async function withArrived(
  current: Shown,
  arrived: readonly Drop[],
  { writes }: LoadContext,
  { removed }: ArrivingRest,
  pause: () => Promise<boolean>,
): Promise<Shown | null> {
  const byId = new Map<string, Drop>();
  let steps = 0;
  const step = async () => (steps += 1) % SLICE !== 0 || pause();
  for (const drop of current.byId.values()) {
    byId.set(drop.id, drop);
    if (!(await step())) return null;
  }
  const added: Drop[] = [];
  for (const drop of arrived) {
    if (byId.has(drop.id) || removed.has(drop.id) || writes.isHeld(drop.id)) continue;
    byId.set(drop.id, drop);
    added.push(drop);
    if (!(await step())) return null;
  }
  if (added.length === 0) return current;
  const drops = knownNewestFirst(current.drops)
    ? mergeNewestFirst(current.drops, added)
    : current.drops.concat(added);
  return { byId, drops };
}

/**
 * Shows what has arrived: the new index and list are made in tasks of their own, the list to
 * show in the next, and the store takes them in the one after. When the store changes meanwhile
 * (a delta, a local write), they are made again from what it holds then, at last in one go.
 */
async function showArrived(
  context: LoadContext,
  arriving: ArrivingRest,
  arrived: readonly Drop[],
  done: boolean,
  stale: () => boolean,
): Promise<boolean> {
  const { store } = context;
  for (let attempt = 0; ; attempt += 1) {
    const last = attempt === RETRIES;
    const before = store.read();
    const unchanged = () => {
      const now = store.read();
      return now.byId === before.byId && now.drops === before.drops;
    };
    const pause = async () => {
      if (last) return true;
      await nextTask();
      return !stale() && unchanged();
    };
    const shown = await withArrived(before, arrived, context, arriving, pause);
    if (stale()) return false;
    if (!shown) continue;
    const change: Partial<LoadedLibrary> = { ...shown, partial: !done };
    if (!last) {
      await store.prepare?.(change);
      await nextTask();
      if (stale()) return false;
      if (!unchanged()) continue;
    }
    store.write(change);
    return true;
  }
}

/**
 * Takes the rest of a list in behind the drops shown, a part per task. The store shows more
 * each time what has arrived is three times what it shows, so a large library is derived and
 * drawn a few times in all, not once per part; the last showing says the library is complete.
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
      if (!done && arrived.length < GROWTH * store.read().drops.length) continue;
      // Never in the task that parsed the part.
      await nextTask();
      if (stale() || !(await showArrived(context, arriving, arrived, done, stale))) {
        return rest.stop();
      }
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
