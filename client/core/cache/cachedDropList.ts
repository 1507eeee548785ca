import type { Drop, DropList } from '../model/drop';
import { isNewestFirst, markNewestFirst } from '../model/dropOrder';
import { inSlices } from '../sync/slices';
import type { LocalCache } from './cache';

/** Drops per part of a cached list: a part is handed over and parsed well within a task. */
export const DROPS_PER_PART = 2_000;

/** Parts asked of the database ahead of the one being parsed. */
const READ_AHEAD = 4;

/** The entry under the list's own key: its time, and how many parts hold its drops. */
interface ListHead {
  serverTime: string;
  parts: number;
  /** Names this writing of the list: every part carries it. */
  stamp: string;
  /** The drops were newest first when written: loading need not walk them to know it. */
  newestFirst?: boolean;
  /**
   * The pinned drops of the later parts of a newest-first list, as JSON text: pinned drops
   * stand at the top of a list, so the first part shown without them would move once they came.
   */
  pinned?: string;
}

/** One part, under the list's key followed by `:` and the part's number. */
interface ListPart {
  stamp: string;
  /** The part's drops as JSON text. */
  drops: string;
}

/** The rest of a list handed over in parts: each later part when asked for. */
export interface ListRest {
  /**
   * The drops of the next part that the first part did not bring already, in the list's order;
   * null once every part is in. Rejects when a part is missing or damaged.
   */
  next(): Promise<Drop[] | null>;
  /** Reads no more: the rest is not wanted. */
  stop(): void;
}

/** A drop list as it can be had at once: its first part, and the rest to follow when there is one. */
export interface DropListParts {
  /** The first part and the pinned drops of the others; the whole list when there is no rest. */
  first: DropList;
  rest?: ListRest;
}

/** A cached list being read: also the whole list, once the last part is in. */
export interface CachedListReading extends DropListParts {
  /** The whole list once every part has been read; nothing when reading stopped or failed. */
  whole: Promise<DropList | undefined>;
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

function listOf(text: unknown): Drop[] {
  if (typeof text !== 'string') throw new Error('not text');
  const drops: unknown = JSON.parse(text);
  if (!Array.isArray(drops)) throw new Error('not a list');
  return drops as Drop[];
}

function partDrops(value: unknown, stamp: string): Drop[] {
  const part = value as Partial<ListPart> | undefined;
  if (part?.stamp !== stamp) throw new Error('stale part');
  return listOf(part.drops);
}

const ignore = () => undefined;

/**
 * Opens the cached list: its first part at once, the others a part per call of the rest, each
 * asked of the database a few parts ahead so that the database reads while the page parses.
 * Nothing when the list is missing or its head or first part is damaged.
 *
 * A list is kept as JSON text in parts: a large library reads back from the indexed database as
 * text in a fraction of the time that structured copies of its records take.
 */
export async function openDropList(
  cache: LocalCache,
  key: string,
): Promise<CachedListReading | undefined> {
  let head: unknown;
  let firstPart: Drop[];
  try {
    // The first part is asked for with the head: a list of any size has one, or none at all.
    const firstRead = cache.get(partKey(key, 0));
    firstRead.catch(ignore);
    head = await cache.get<unknown>(key);
    if (!isHead(head)) return undefined;
    firstPart = head.parts > 0 ? partDrops(await firstRead, head.stamp) : [];
  } catch {
    return undefined;
  }
  const { parts, stamp, serverTime, newestFirst } = head;
  const pinned = newestFirst === true && head.pinned ? listOf(head.pinned) : [];
  const first = { drops: firstPart.concat(pinned), serverTime, deletedIds: [] };
  const all = [...firstPart];
  const whole = (drops: Drop[]) => {
    if (newestFirst === true) markNewestFirst(drops);
    return { drops, serverTime, deletedIds: [] };
  };
  if (parts <= 1) {
    const list = whole(firstPart);
    return { first: list, whole: Promise.resolve(list) };
  }
  if (newestFirst === true) markNewestFirst(first.drops);

  let ended: (list: DropList | undefined) => void = ignore;
  const wholeList = new Promise<DropList | undefined>((resolve) => (ended = resolve));
  const shown = new Set(pinned.map((drop) => drop.id));
  const reads: Promise<unknown>[] = [];
  let asked = 1;
  let taken = 1;
  let stopped = false;
  const askAhead = () => {
    while (asked < parts && reads.length < READ_AHEAD) {
      const read = cache.get(partKey(key, asked));
      read.catch(ignore);
      reads.push(read);
      asked += 1;
    }
  };
  const end = (list: DropList | undefined) => {
    stopped = true;
    reads.length = 0;
    ended(list);
  };
  const rest: ListRest = {
    async next() {
      if (stopped) return null;
      if (taken >= parts) {
        end(whole(all));
        return null;
      }
      askAhead();
      const read = reads.shift() as Promise<unknown>;
      taken += 1;
      askAhead();
      let drops: Drop[];
      try {
        drops = partDrops(await read, stamp);
      } catch (error) {
        end(undefined);
        throw error;
      }
      for (const drop of drops) all.push(drop);
      return shown.size === 0 ? drops : drops.filter((drop) => !shown.has(drop.id));
    },
    stop: () => end(undefined),
  };
  return { first, rest, whole: wholeList };
}

/** The cached list whole, or nothing when it is missing, damaged or only partly written. */
export async function readDropList(cache: LocalCache, key: string): Promise<DropList | undefined> {
  const reading = await openDropList(cache, key);
  if (!reading) return undefined;
  try {
    while (reading.rest && (await reading.rest.next()) !== null);
  } catch {
    return undefined;
  }
  return reading.whole;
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
  const newestFirst = isNewestFirst(list.drops);
  const writes: Promise<void>[] = [];
  const pinned: Drop[] = [];
  const writePart = (from: number, to: number) => {
    const drops = list.drops.slice(from, to);
    if (newestFirst && from > 0) for (const drop of drops) if (drop.pinnedAt) pinned.push(drop);
    writes.push(
      cache.set(partKey(key, from / DROPS_PER_PART), { stamp, drops: JSON.stringify(drops) }),
    );
  };
  await inSlices(list.drops.length, writePart, undefined, DROPS_PER_PART);
  const head: ListHead = {
    serverTime: list.serverTime,
    parts,
    stamp,
    newestFirst,
    ...(pinned.length > 0 ? { pinned: JSON.stringify(pinned) } : {}),
  };
  writes.push(cache.set(key, head));
  await Promise.all(writes);
}
