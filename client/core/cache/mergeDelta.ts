import type { DropList } from '../model/drop';

/** The cached list brought up to the delta's time: its drops put by id, its deleted ids removed. */
export function mergeDelta(cached: DropList, delta: DropList): DropList {
  const byId = new Map(cached.drops.map((drop) => [drop.id, drop]));
  for (const drop of delta.drops) byId.set(drop.id, drop);
  for (const id of delta.deletedIds) byId.delete(id);
  return { drops: [...byId.values()], serverTime: delta.serverTime, deletedIds: [] };
}
