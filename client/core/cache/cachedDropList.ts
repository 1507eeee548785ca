import type { Drop, DropList } from '../model/drop';
import { isNewestFirst, markNewestFirst } from '../model/dropOrder';
import { inSlices } from '../sync/slices';
import type { LocalCache } from './cache';

/** Drops per part of a cached list. */
export const DROPS_PER_PART = 5_000;

/** The entry under the list's own key: its time, and how many parts hold its drops. */
interface ListHead {
  serverTime: string;
  parts: number;
  /** Names this writing of the list: every part carries it. */
  stamp: string;
  /** The drops were newest first when written: loading need not walk them to know it. */
  newestFirst?: boolean;
}

/** One part, under the list's key followed by `:` and the part's number. */
interface ListPart {
  stamp: string;
  /** The part's drops as JSON text. */
  drops: string;
}

/** Where a list's part is kept: the list's key, `:` and the part's number. */
export const partKey = (key: string, index: number) => `${key}:${index}`;

let written = 0;
const newStamp = () =>
  `${Date.now().toString(36)}.${(written += 1).toString(36)}.${Math.random().toString(36).slice(2)}`;

function isHead(value: unknown): value is ListHead {
  if (typeof value !== 'object' || value === null) return false;
  const { serverTime, parts, stamp } = value as Partial<Record<keyof ListHead, unknown>>;
  return (
    typeof serverTime === 'string' &&
    typeof stamp === 'string' &&
    typeof parts === 'number' &&
    Number.isInteger(parts) &&
    parts >= 0
  );
}

function partDrops(value: unknown, stamp: string): Drop[] {
  const part = value as Partial<ListPart> | undefined;
  if (part?.stamp !== stamp || typeof part.drops !== 'string') throw new Error('stale part');
  const drops: unknown = JSON.parse(part.drops);
  if (!Array.isArray(drops)) throw new Error('not a list');
  return drops as Drop[];
}

/**
 * The cached drop list, or nothing when it is missing, damaged or only partly written. A list
 * is kept as JSON text in parts: a large library reads back from the indexed database as text
 * in a fraction of the time that structured copies of its records take, and each part is parsed
 * while the next one is still being read.
 */
export async function readDropList(cache: LocalCache, key: string): Promise<DropList | undefined> {
  try {
    // The first part is asked for with the head: a list of any size has one, or none at all.
    const first = cache.get(partKey(key, 0));
    first.catch(() => undefined);
    const head = await cache.get<unknown>(key);
    if (!isHead(head)) return undefined;
    const reads = Array.from({ length: head.parts }, (_, index) =>
      index === 0 ? first : cache.get(partKey(key, index)),
    );
    // Every read is under way before the first part is parsed.
    reads.forEach((read) => read.catch(() => undefined));
    const drops: Drop[] = [];
    for (const read of reads) {
      for (const drop of partDrops(await read, head.stamp)) drops.push(drop);
    }
    if (head.newestFirst === true) markNewestFirst(drops);
    return { drops, serverTime: head.serverTime, deletedIds: [] };
  } catch {
    return undefined;
  }
}

// Writings of a list in progress, by key: the next one waits for the last.
const writings = new Map<string, Promise<void>>();

/**
 * Writes the list: its parts first, then the head that names them. Each part is turned into
 * text in a task of its own, so that writing a large library never holds the page; writings
 * of one key wait for each other, so they never interleave. A writing cut short leaves parts
 * that the head does not name, which read as no list.
 */
export function writeDropList(cache: LocalCache, key: string, list: DropList): Promise<void> {
  const writing = (writings.get(key) ?? Promise.resolve())
    .catch(() => undefined)
    .then(() => writeParts(cache, key, list));
  writings.set(key, writing);
  const forget = () => {
    if (writings.get(key) === writing) writings.delete(key);
  };
  writing.then(forget, forget);
  return writing;
}

async function writeParts(cache: LocalCache, key: string, list: DropList): Promise<void> {
  const stamp = newStamp();
  const parts = Math.ceil(list.drops.length / DROPS_PER_PART);
  const writes: Promise<void>[] = [];
  const writePart = (from: number, to: number) => {
    const drops = JSON.stringify(list.drops.slice(from, to));
    writes.push(cache.set(partKey(key, from / DROPS_PER_PART), { stamp, drops }));
  };
  await inSlices(list.drops.length, writePart, undefined, DROPS_PER_PART);
  const head: ListHead = {
    serverTime: list.serverTime,
    parts,
    stamp,
    newestFirst: isNewestFirst(list.drops),
  };
  writes.push(cache.set(key, head));
  await Promise.all(writes);
}
