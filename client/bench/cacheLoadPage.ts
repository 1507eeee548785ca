// The page side of the cache-load benchmark: the real cache, caching client, loading operations
// and library store, with a service that answers at once so only the cache and the store count.
import { createCachingClient } from '../core/cache/cachingClient';
import { DROPS_PER_PART, partKey, readDropList, writeDropList } from '../core/cache/cachedDropList';
import { createIndexedDbCache } from '../core/cache/indexedDbCache';
import type { DropList } from '../core/model/drop';
import { createLibrarySync } from '../core/sync/librarySync';
import { createLibrary } from '../library/store/createLibrary';
import { BENCH_CACHE, BENCH_LIST_KEY, BENCH_USER, instantService } from './cachedLibrary';

const cache = createIndexedDbCache(BENCH_CACHE);

// The list's JSON text, as fetched once for every measurement of the run.
let listText = '';

/** Fetches the list, writes it to the cache as the app does, and answers its size. */
async function prepare(): Promise<{ count: number; bytes: number }> {
  listText = await (await fetch('/drops.json')).text();
  const list = JSON.parse(listText) as DropList;
  await writeDropList(cache, BENCH_LIST_KEY, list);
  return { count: list.drops.length, bytes: listText.length };
}

/** Milliseconds to parse the list's JSON text. */
function parseOnce(): number {
  const start = performance.now();
  const list = JSON.parse(listText) as DropList;
  const took = performance.now() - start;
  if (list.drops.length === 0) throw new Error('empty list');
  return took;
}

/** Milliseconds to read the cached list back alone: the indexed database and parsing its parts. */
async function readOnce(expected: number): Promise<number> {
  const start = performance.now();
  const list = await readDropList(cache, BENCH_LIST_KEY);
  const took = performance.now() - start;
  if (list?.drops.length !== expected) throw new Error('the cached list did not read back');
  return took;
}

// The parts' texts of the last hand-over, for parsing them apart from reading them.
let handedOver: string[] = [];

/** Milliseconds for the indexed database to hand the cached parts over, none of them parsed. */
async function handOverOnce(expected: number): Promise<number> {
  const parts = Math.ceil(expected / DROPS_PER_PART);
  const start = performance.now();
  const values = await Promise.all(
    Array.from({ length: parts }, (_, index) =>
      cache.get<{ drops: string }>(partKey(BENCH_LIST_KEY, index)),
    ),
  );
  const took = performance.now() - start;
  handedOver = values.map((value) => value?.drops ?? '');
  if (handedOver.some((text) => text === '')) throw new Error('a part is missing');
  return took;
}

/** Milliseconds to parse the parts of the last hand-over, as the read does. */
function parsePartsOnce(expected: number): number {
  const start = performance.now();
  const drops: unknown[] = [];
  for (const text of handedOver) for (const drop of JSON.parse(text) as unknown[]) drops.push(drop);
  const took = performance.now() - start;
  // Kept texts would weigh on every later measurement's collections.
  handedOver = [];
  if (drops.length !== expected) throw new Error(`parsed ${drops.length} drops`);
  return took;
}

/** Milliseconds from asking a fresh library to load until its store holds every cached drop. */
async function loadOnce(expected: number): Promise<number> {
  const client = createCachingClient(instantService, cache, BENCH_USER);
  await client.listWorkspaces();
  const library = createLibrary();
  const sync = createLibrarySync({
    client,
    store: library.access,
    reportWriteFailure: () => undefined,
  });
  const start = performance.now();
  void sync.refresh();
  // The first part shows at once; the load is done when the rest is in too.
  await new Promise<void>((done) => {
    const check = () => {
      const { load, partial } = library.store.getState();
      if (load !== 'ready' || partial) return;
      stop();
      done();
    };
    const stop = library.store.subscribe(check);
    check();
  });
  const took = performance.now() - start;
  const { load, drops } = library.store.getState();
  if (load !== 'ready' || drops.length !== expected)
    throw new Error(`loaded ${drops.length} drops`);
  return took;
}

Object.assign(window, {
  cacheBench: { prepare, parseOnce, handOverOnce, parsePartsOnce, readOnce, loadOnce },
});
