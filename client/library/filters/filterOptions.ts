import type { Drop } from '../../core/model/drop';
import { FILE_KINDS } from '../../core/model/fileRules';
import type { Category, Project } from '../../core/model/library';
import { dropFacts } from '../derive/facts';
import { categorySlugs, effectiveCategories } from '../derive/categories';
import type { FilterField } from '../derive/filters';
import { TIME_RANGES } from '../derive/timeRange';
import { viewParts, type ViewKey } from '../derive/viewKey';

export interface FilterOption {
  value: string;
  /** Drops of the view with this value; absent where counting means nothing. */
  count?: number;
  /** A name to show instead of the value (members, categories, projects). */
  name?: string;
}

export type FilterOptions = Partial<Record<FilterField, FilterOption[]>>;

const SITE_LIMIT = 40;
const ALWAYS_TYPES = ['post', 'link', 'video', 'image'];
const FILE_TYPES: readonly string[] = FILE_KINDS.filter(
  (kind) => kind !== 'image' && kind !== 'video',
);

function counter() {
  const counts = new Map<string, number>();
  return {
    add(value: string | null | undefined) {
      if (value) counts.set(value, (counts.get(value) ?? 0) + 1);
    },
    get: (value: string) => counts.get(value) ?? 0,
    has: (value: string) => counts.has(value),
    byCount(): FilterOption[] {
      return [...counts]
        .sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))
        .map(([value, count]) => ({ value, count }));
    },
  };
}

export interface OptionInput {
  view: ViewKey;
  viewDrops: readonly Drop[];
  categories: readonly Category[];
  projects: readonly Project[];
  sharedWorkspace: boolean;
}

/** What the filter menus offer for the view, built from the view's own drops. */
export function filterOptions(input: OptionInput): FilterOptions {
  const { view, viewDrops, categories, projects } = input;
  const family = viewParts(view).family;
  const slugs = categorySlugs(categories);
  const platforms = counter();
  const types = counter();
  const exts = counter();
  const cats = counter();
  const projectUses = counter();
  const tags = counter();
  const sites = counter();
  const adders = counter();
  const adderNames = new Map<string, string>();
  let files = 0;
  for (const drop of viewDrops) {
    const facts = dropFacts(drop);
    platforms.add(drop.platform);
    types.add(facts.type);
    exts.add(facts.ext);
    sites.add(facts.site);
    for (const slug of effectiveCategories(drop, slugs)) cats.add(slug);
    for (const id of drop.projectIds) projectUses.add(id);
    for (const tag of drop.tags) tags.add(tag);
    if (drop.addedBy) {
      adders.add(drop.addedBy.id);
      adderNames.set(drop.addedBy.id, drop.addedBy.name);
    }
    if (drop.kind === 'file' || drop.kind === 'image') files += 1;
  }
  const typeValues = [
    ...ALWAYS_TYPES,
    ...(files > 0 && family !== 'file' ? ['files'] : []),
    ...FILE_TYPES.filter((type) => types.has(type === 'other' ? 'file' : type)).map((type) =>
      type === 'other' ? 'file' : type,
    ),
    'note',
  ];
  const options: FilterOptions = {
    type: typeValues.map((value) => ({
      value,
      count: value === 'files' ? files : types.get(value),
    })),
    saved: TIME_RANGES.map((value) => ({ value })),
    site: sites.byCount().slice(0, SITE_LIMIT),
  };
  if (family !== 'platform') options.platform = platforms.byCount();
  if (exts.byCount().length > 0) options.ext = exts.byCount();
  if (family !== 'favorites') options.favorite = [{ value: 'yes' }];
  if (family !== 'category') {
    options.category = categories.map((c) => ({
      value: c.slug,
      name: c.name,
      count: cats.get(c.slug),
    }));
  }
  if (projects.length > 0 && family !== 'project') {
    options.project = projects.map((p) => ({
      value: p.id,
      name: p.name,
      count: projectUses.get(p.id),
    }));
  }
  if (family !== 'tag') options.tag = tags.byCount();
  const adderList = adders.byCount();
  if (input.sharedWorkspace && adderList.length > 1) {
    options.addedBy = adderList.map((option) => ({
      ...option,
      name: adderNames.get(option.value),
    }));
  }
  return options;
}
