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
  finish(tally: A, input: I): T;
  same(a: I, b: I): boolean;
}): (input: I) => Outcome<T> {
  let latest: { input: I; outcome?: Outcome<T> } | undefined;
  return (input) => {
    if (latest?.outcome && pass.same(latest.input, input)) return latest.outcome;
    const tally = pass.start(input);
    const length = pass.length(input);
    if (length <= SLICE_SIZE) {
      pass.step(tally, input, 0, length);
      const outcome = { value: pass.finish(tally, input) };
      latest = { input, outcome };
      return outcome;
    }
    const entry: { input: I; outcome?: Outcome<T> } = { input };
    latest = entry;
    const superseded = () => latest !== entry;
    const pending = (async () => {
      // Asked for while rendering: the work starts in a task of its own.
      await nextTask();
      const step = (from: number, to: number) => pass.step(tally, input, from, to);
      if (superseded() || !(await inSlices(length, step, superseded))) throw new Superseded();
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
