import type { Drop } from '../../core/model/drop';
import { nextTask } from '../../core/sync/slices';
import { entryOf, type SearchEntry } from './entries';
import { entriesOf, tryRank } from './rank';
import { vocabulary } from './vocabulary';

/** Work done in one task before the page gets to handle input and paint. */
const SLICE_MS = 8;

/** Calls `step` for 0 to `count` - 1, a few milliseconds per task; false when stopped. */
async function inTimeSlices(
  count: number,
  step: (at: number) => void,
  stopped: () => boolean,
): Promise<boolean> {
  let started = performance.now();
  for (let at = 0; at < count; at += 1) {
    step(at);
    if ((at & 63) === 63 && performance.now() - started > SLICE_MS) {
      await nextTask();
      if (stopped()) return false;
      started = performance.now();
    }
  }
  return true;
}

interface Job {
  drops: readonly Drop[];
  query: string;
  done: Promise<boolean>;
}

// One list is prepared at a time: a newer query or list takes over, and what the one before
// had made is kept, since entries and words belong to drops, not to lists.
let current: Job | null = null;

/**
 * Makes what ranking `drops` for `query` needs (the drops' folded fields and, when a word of
 * the query occurs nowhere, their words for the vocabulary) a slice per task, so that no task
 * holds the page long. Answers true once `tryRank` can rank them at once, false when a newer
 * preparation took over first.
 */
export function prepareSearch(drops: readonly Drop[], query: string): Promise<boolean> {
  if (current && current.drops === drops && current.query === query) return current.done;
  const job: Job = { drops, query, done: Promise.resolve(false) };
  current = job;
  const stopped = () => current !== job;
  job.done = (async () => {
    // Asked for while a list is worked out: the work starts in a task of its own.
    await nextTask();
    if (stopped()) return false;
    if (!(await inTimeSlices(drops.length, (at) => entryOf(drops[at] as Drop), stopped))) {
      return false;
    }
    // With every entry made, only the vocabulary can still be missing.
    if (tryRank(drops, query) === null) {
      const entries = entriesOf(drops) as SearchEntry[];
      const add = (at: number) => vocabulary.add(entries[at] as SearchEntry);
      if (!(await inTimeSlices(entries.length, add, stopped))) return false;
    }
    return !stopped();
  })();
  return job.done;
}

/** Stops any preparation under way (the drops it was for are going). */
export function stopPreparing(): void {
  current = null;
}
