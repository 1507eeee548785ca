// The page side of the first-rows benchmark: the real cache, caching client, loading and library
// screen, opened on a cached list as the app opens it. `?mode=prepare` writes the list fetched
// from `/drops.json?n=` into the cache, in a worker; `?mode=show` times the page from its start
// to the first rows on screen and to the whole library, watching the page's thread meanwhile;
// `?mode=parse` only parses the same list and keeps it, the floor its memory is held against.
import { createCachingClient } from '../../core/cache/cachingClient';
import { createIndexedDbCache } from '../../core/cache/indexedDbCache';
import { createLibrarySync } from '../../core/sync/librarySync';
import { createLibrary } from '../../library/store/createLibrary';
import { watchTasks } from '../watchTasks';
import { BENCH_CACHE, BENCH_USER, instantService } from '../cachedLibrary';
import { mountLibrary } from './mountLibrary';

export interface FirstRowsResult {
  count: number;
  /** Milliseconds from the page's start. */
  firstRows?: number;
  complete?: number;
  /** The longest gap between the page's tasks while the rest came in. */
  longestTask?: number;
}

declare global {
  interface Window {
    firstRows?: FirstRowsResult;
    keptList?: unknown;
  }
}

const params = new URLSearchParams(window.location.search);
const count = Number(params.get('n') ?? '100000');

/** Resolves once `check` holds, looked at after every paint. */
function whenPainted(check: () => boolean): Promise<number> {
  return new Promise((resolve) => {
    const look = () => {
      if (check()) resolve(performance.now());
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
}

async function show(): Promise<FirstRowsResult> {
  const library = createLibrary();
  mountLibrary(library);
  const client = createCachingClient(instantService, createIndexedDbCache(BENCH_CACHE), BENCH_USER);
  await client.listWorkspaces();
  const sync = createLibrarySync({
    client,
    store: library.access,
    reportWriteFailure: () => undefined,
  });
  void sync.refresh();
  const firstRows = await whenPainted(() => document.querySelector('.row') !== null);
  const stop = watchTasks();
  const complete = await whenPainted(() => {
    const { load, partial } = library.store.getState();
    return load === 'ready' && !partial;
  });
  return { count: library.store.getState().drops.length, firstRows, complete, longestTask: stop() };
}

async function prepare(): Promise<FirstRowsResult> {
  const worker = new Worker(new URL('./prepareCache.ts', import.meta.url), { type: 'module' });
  worker.postMessage(count);
  const written = await new Promise<number>((done) => {
    worker.onmessage = (event: MessageEvent<number>) => done(event.data);
  });
  worker.terminate();
  return { count: written };
}

async function parse(): Promise<FirstRowsResult> {
  const text = await (await fetch(`/drops.json?n=${count}`)).text();
  const list = JSON.parse(text) as { drops: unknown[] };
  window.keptList = list;
  return { count: list.drops.length };
}

const modes: Record<string, () => Promise<FirstRowsResult>> = { prepare, show, parse };
void (modes[params.get('mode') ?? ''] ?? show)().then((result) => (window.firstRows = result));
