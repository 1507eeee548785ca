import type { Drop } from '../../core/model/drop';
import { replacedSince } from '../../core/model/replacedDrops';
import { SLICE_SIZE, inSlices, nextTask } from '../../core/sync/slices';

/** What a pass over a list gives: its value at once, or later when the list is long. */
export type Outcome<T> = { value: T } | { pending: Promise<T> };

/** A pass given up because a newer list replaced its own. */
class Superseded extends Error {}

/**
 * A pass over `length` items, `step` taking a range of them, that never holds the page for
 * long: a list of one slice is done at once, a longer one a slice per task so that input and
 * painting go on between slices. Only the latest input's pass runs; one asked for again with
 * an input `same` as the latest shares that pass.
 */
export function slicedPass<I, A, T>(pass: {
  length(input: I): number;
  start(input: I): A;
  step(tally: A, input: I, from: number, to: number): void;
  /** Makes the value from a tally, which it leaves as it was. */
  finish(tally: A, input: I): T;
  same(a: I, b: I): boolean;
  /**
   * A list of drops changed only by drops replaced (a favourite, a rename) is worked from the
   * last tally: each drop replaced taken out (`sign` -1), its copy put in, in one go however
   * long the list.
   */
  mend?: {
    list(input: I): readonly Drop[];
    /** Whether two inputs differ in nothing but their lists. */
    sameBesidesList(a: I, b: I): boolean;
    count(tally: A, input: I, drop: Drop, sign: 1 | -1): void;
    /** Whether two values show the same: a mended value that does is not handed on anew. */
    sameValue?(a: T, b: T): boolean;
  };
}): (input: I) => Outcome<T> {
  let latest: { input: I; outcome?: Outcome<T> } | undefined;
  // The tally of the latest pass, once it is done, for the next to mend.
  let done: { input: I; tally: A } | undefined;
  const mended = (input: I): A | undefined => {
    const { mend } = pass;
    if (!mend || !done || !mend.sameBesidesList(done.input, input)) return undefined;
    const swaps = replacedSince(mend.list(input), mend.list(done.input));
    // Each drop replaced is counted twice, in one go: past a slice's worth, slices are kinder.
    if (!swaps || swaps.size * 2 > SLICE_SIZE) return undefined;
    for (const [before, after] of swaps) {
      mend.count(done.tally, input, before, -1);
      mend.count(done.tally, input, after, 1);
    }
    return done.tally;
  };
  return (input) => {
    if (latest?.outcome && pass.same(latest.input, input)) return latest.outcome;
    const mendedTally = mended(input);
    const tally = mendedTally ?? pass.start(input);
    const length = mendedTally ? 0 : pass.length(input);
    if (length <= SLICE_SIZE) {
      pass.step(tally, input, 0, length);
      const value = pass.finish(tally, input);
      const before = mendedTally && latest?.outcome && 'value' in latest.outcome && latest.outcome;
      const kept = before && pass.mend?.sameValue?.(before.value, value);
      const outcome = kept ? before : { value };
      latest = { input, outcome };
      done = { input, tally };
      return outcome;
    }
    done = undefined;
    const entry: { input: I; outcome?: Outcome<T> } = { input };
    latest = entry;
    const superseded = () => latest !== entry;
    const pending = (async () => {
      // Asked for while rendering: the work starts in a task of its own.
      await nextTask();
      const step = (from: number, to: number) => pass.step(tally, input, from, to);
      if (superseded() || !(await inSlices(length, step, superseded))) throw new Superseded();
      done = { input, tally };
      return pass.finish(tally, input);
    })();
    // A pass given up is nobody's failure; any other failure is still reported, once, here.
    pending.catch((error: unknown) => {
      if (!(error instanceof Superseded)) throw error;
    });
    const outcome = { pending };
    entry.outcome = outcome;
    return outcome;
  };
}
