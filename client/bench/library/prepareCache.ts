// Writes the benchmark's cached list as the app writes it, in a worker of its own: the page that
// is measured next runs in the same web process, and a worker's memory goes when the worker ends.
import { writeDropList } from '../../core/cache/cachedDropList';
import { createIndexedDbCache } from '../../core/cache/indexedDbCache';
import type { DropList } from '../../core/model/drop';
import { BENCH_CACHE, BENCH_LIST_KEY } from '../cachedLibrary';

self.onmessage = async (event: MessageEvent<number>) => {
  const list = (await (await fetch(`/drops.json?n=${event.data}`)).json()) as DropList;
  await writeDropList(createIndexedDbCache(BENCH_CACHE), BENCH_LIST_KEY, list);
  self.postMessage(list.drops.length);
};
