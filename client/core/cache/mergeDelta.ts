import type { Drop, DropList } from '../model/drop';
import { isNewestFirst, mergeNewestFirst, sortNewestFirst } from '../model/dropOrder';

/**
 * The cached list brought up to the delta's time: its drops put by id, its deleted ids removed.
 * A newest-first list stays newest first (new drops, and drops whose time changed, are merged
 * into their place), so that the next start can show its first part before the rest is read.
 */
export function mergeDelta(cached: DropList, delta: DropList): DropList {
  const changed = new Map(delta.drops.map((drop) => [drop.id, drop]));
  const deleted = new Set(delta.deletedIds);
  for (const id of deleted) changed.delete(id);
  const ordered = isNewestFirst(cached.drops);
  const kept: Drop[] = [];
  for (const drop of cached.drops) {
    if (deleted.has(drop.id)) continue;
    const next = changed.get(drop.id);
    if (next === undefined) kept.push(drop);
    else if (!ordered || next.savedAt === drop.savedAt) {
      kept.push(next);
      changed.delete(drop.id);
    }
  }
  const rest = [...changed.values()];
  const drops = ordered ? mergeNewestFirst(kept, sortNewestFirst(rest)) : kept.concat(rest);
  return { drops, serverTime: delta.serverTime, deletedIds: [] };
}
