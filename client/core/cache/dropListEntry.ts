import type { Drop, DropList } from '../model/drop';

/**
 * How a drop list sits in the cache: its drops as one JSON text. A large library reads back from
 * the indexed database as text and one parse in a fraction of the time that a structured copy
 * of every drop record takes, and the list is only ever read and written whole.
 */
export interface DropListEntry {
  serverTime: string;
  drops: string;
}

export function toEntry(list: DropList): DropListEntry {
  return { serverTime: list.serverTime, drops: JSON.stringify(list.drops) };
}

/** The cached list, or nothing when the entry is missing or not one this client wrote. */
export function fromEntry(entry: unknown): DropList | undefined {
  if (typeof entry !== 'object' || entry === null) return undefined;
  const { serverTime, drops } = entry as Partial<Record<keyof DropListEntry, unknown>>;
  if (typeof serverTime !== 'string' || typeof drops !== 'string') return undefined;
  try {
    const parsed: unknown = JSON.parse(drops);
    return Array.isArray(parsed)
      ? { drops: parsed as Drop[], serverTime, deletedIds: [] }
      : undefined;
  } catch {
    return undefined;
  }
}
