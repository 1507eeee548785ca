import type { Drop } from '../../core/model/drop';
import { categorySlugs } from './categories';
import { slicedPass } from './slices';
import { viewTest } from './view';
import { baseList, type ViewInput } from './visible';

/** The view before narrowing: how many drops it holds, and how many of them are new. */
export interface ViewTally {
  total: number;
  /** Not reviewed and not archived: the count of the "New" chip. */
  unread: number;
}

export const NO_VIEW_TALLY: ViewTally = { total: 0, unread: 0 };

type Work = ViewTally & { test: ReturnType<typeof viewTest> };

/** Counts a drop of the view in (`by` 1) or out (-1). */
function count(work: Work, drop: Drop, by: 1 | -1): void {
  if (!work.test(drop)) return;
  work.total += by;
  if (drop.reviewedAt === null && !drop.archived) work.unread += by;
}

const sameView = (a: ViewInput, b: ViewInput) =>
  a.view === b.view && categorySlugs(a.categories) === categorySlugs(b.categories);

/**
 * Counted without making the view's list: the header and the chips want two numbers, and a
 * list of 100,000 drops costs more to make than to count. Shared by both, a slice per task.
 */
export const viewTally = slicedPass<ViewInput, Work, ViewTally>({
  length: (input) => baseList(input).length,
  start: (input) => ({
    total: 0,
    unread: 0,
    test: viewTest(input.view, categorySlugs(input.categories)),
  }),
  step(work, input, from, to) {
    const list = baseList(input);
    for (let index = from; index < to; index += 1) count(work, list[index] as Drop, 1);
  },
  finish: ({ total, unread }) => ({ total, unread }),
  same: (a, b) => baseList(a) === baseList(b) && sameView(a, b),
  mend: {
    list: baseList,
    sameBesidesList: sameView,
    count: (work, _input, drop, by) => count(work, drop, by),
    sameValue: (a, b) => a.total === b.total && a.unread === b.unread,
  },
});
