import type { Drop } from '../../core/model/drop';
import type { Category } from '../../core/model/library';
import { EMPTY_FILTERS, type FilterGroup } from '../../library/derive/filters';
import { DEFAULT_SORT, type Sort } from '../../library/derive/sort';
import { rank } from '../../library/search';
import { computeVisible, type ListInput } from '../../library/derive/visible';
import type { ViewKey } from '../../library/derive/viewKey';

const collator = new Intl.Collator('en', { sensitivity: 'base', numeric: true });
const bySaved = (a: Drop, b: Drop) => (a.savedAt < b.savedAt ? 1 : a.savedAt > b.savedAt ? -1 : 0);

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? 0;
}

function time(run: () => unknown): number {
  const start = performance.now();
  run();
  return performance.now() - start;
}

const platformRule = (values: string[]): FilterGroup => ({
  ...EMPTY_FILTERS,
  rules: [{ id: 'p', type: 'rule', path: 'platform', operator: 'is', value: values }],
});

interface Scenario {
  name: string;
  change: { view?: ViewKey; filters?: FilterGroup; sort?: Sort };
  plain(drops: readonly Drop[]): Drop[];
}

const SCENARIOS: Scenario[] = [
  {
    name: 'view change (All drops to one platform)',
    change: { view: 'platform:youtube' },
    plain: (drops) => drops.filter((d) => d.platform === 'youtube').sort(bySaved),
  },
  {
    name: 'filter change (two platforms)',
    change: { filters: platformRule(['x', 'reddit']) },
    plain: (drops) =>
      drops
        .filter((d) => !d.archived && (d.platform === 'x' || d.platform === 'reddit'))
        .sort(bySaved),
  },
  {
    name: 'sort change (title, A to Z)',
    change: { sort: { column: 'title', direction: 'asc' } },
    plain: (drops) =>
      drops
        .filter((d) => !d.archived)
        .sort((a, b) => collator.compare(a.title ?? '', b.title ?? '')),
  },
];

/**
 * Each round measures the library's derivation of a fresh list (a new array of the same drops,
 * so no list result is cached) against a plain filter and sort of the same array over the same
 * fields, alternating so that a busy machine weighs on both.
 */
export function measureDerivations(
  drops: readonly Drop[],
  categories: readonly Category[],
  rounds = 7,
) {
  return SCENARIOS.map((scenario) => {
    const ours: number[] = [];
    const plain: number[] = [];
    for (let round = 0; round < rounds; round += 1) {
      const list = [...drops];
      const base: ListInput = {
        drops: list,
        trash: null,
        view: 'all',
        query: '',
        inside: null,
        filters: EMPTY_FILTERS,
        tagFilters: [],
        unreadOnly: false,
        sort: DEFAULT_SORT,
        keep: {},
        categories,
      };
      // The list as it was before the change: what the library already holds when one is made.
      computeVisible(base, rank, 'en', Date.now());
      ours.push(
        time(() => computeVisible({ ...base, ...scenario.change }, rank, 'en', Date.now())),
      );
      plain.push(time(() => scenario.plain(list)));
    }
    const library = median(ours);
    const baseline = median(plain);
    return { name: scenario.name, library, baseline, ratio: library / baseline };
  });
}
