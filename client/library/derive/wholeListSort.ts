import type { Drop } from '../../core/model/drop';
import type { Category } from '../../core/model/library';
import { sortJob, type Sort } from './sort';
import type { SortJob } from './sortJob';

// A list's sorts are kept with the list, so that changing the view or a filter only walks an
// order already made; a list that goes takes its sorts with it.
const jobs = new WeakMap<readonly Drop[], SortJob[]>();

/** The sort of a whole list by `sort`, made once per list, collator and category list. */
export function wholeListSort(
  drops: readonly Drop[],
  sort: Sort,
  categories: readonly Category[],
  collator: Intl.Collator,
): SortJob {
  let kept = jobs.get(drops);
  if (!kept) {
    kept = [];
    jobs.set(drops, kept);
  }
  const found = kept.find(
    ({ input }) =>
      input.column === sort.column &&
      input.direction === sort.direction &&
      input.collator === collator &&
      (sort.column !== 'categories' || input.categories === categories),
  );
  if (found) return found;
  const job = sortJob(drops, sort, { categories, collator });
  kept.push(job);
  return job;
}
