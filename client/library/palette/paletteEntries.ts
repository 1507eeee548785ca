import type { Drop } from '../../core/model/drop';
import type { Category, Project } from '../../core/model/library';
import type { SearchHit } from '../../core/model/searchHit';
import type { Source } from '../../core/model/sources';
import { calendarDays } from '../../core/i18n/format/dates';
import { categorySlugs } from '../derive/categories';
import { compileFilters, type FilterGroup } from '../derive/filters';
import { fold, type InsideAnswer, type RecentEntry } from '../search';

/** Local results the palette shows at most. */
export const LOCAL_LIMIT = 30;
const JUMP_LIMIT = 3;
const RECENT_SEARCHES = 5;
const RECENT_DROPS = 8;
const RECENTLY_SAVED = 5;
const PAST_WEEK_DAYS = 7;

/** A drop the palette offers: found locally, or only by the inside search. */
export interface DropFind {
  drop: Drop;
  /** The inside search's hit for this drop, when it has one. */
  hit: SearchHit | null;
  inside: boolean;
}

export type JumpTarget =
  | { kind: 'project'; project: Project }
  | { kind: 'category'; category: Category }
  | { kind: 'platform'; platform: Source }
  | { kind: 'tag'; tag: string };

export interface DropFindsInput {
  /** Every drop, in library order. */
  drops: readonly Drop[];
  byId: ReadonlyMap<string, Drop>;
  /** The drops that match the query, best first; the library order without one. */
  ranked: readonly Drop[];
  chips: FilterGroup;
  categories: readonly Category[];
  inside: InsideAnswer | null;
  now: number;
}

/**
 * The palette's drops: the local results that pass the chips (the first 30), then the inside
 * search's finds that are not among them and pass the chips too.
 */
export function dropFinds(input: DropFindsInput): DropFind[] {
  const passes = compileFilters(input.chips, categorySlugs(input.categories), input.now);
  const hits = new Map<string, SearchHit>();
  for (const hit of input.inside?.results ?? [])
    if (!hits.has(hit.dropId)) hits.set(hit.dropId, hit);
  const local: DropFind[] = [];
  for (const drop of input.ranked) {
    if (local.length === LOCAL_LIMIT) break;
    if (!passes || passes(drop))
      local.push({ drop, hit: hits.get(drop.id) ?? null, inside: false });
  }
  const shown = new Set(local.map((find) => find.drop.id));
  const inside: DropFind[] = [];
  for (const [id, hit] of hits) {
    const drop = input.byId.get(id);
    if (!drop || shown.has(id) || (passes && !passes(drop))) continue;
    inside.push({ drop, hit, inside: true });
  }
  return [...local, ...inside];
}

/**
 * The passage under a drop: the server's when it names a place other than the title, else the
 * local one, else the server's.
 */
export function shownPassage(
  hit: SearchHit | null,
  local: () => SearchHit | null,
): SearchHit | null {
  if (hit && hit.locator && Object.keys(hit.locator).length > 0 && hit.source !== 'title')
    return hit;
  return local() ?? hit;
}

export interface JumpInput {
  projects: readonly Project[];
  categories: readonly Category[];
  platforms: readonly Source[];
  tags: readonly string[];
  platformName(platform: Source): string;
}

/**
 * Projects, categories, platforms and tags whose name (a platform's code too) holds the query
 * without a leading `#`, in that order, three in all.
 */
export function jumpTargets(query: string, input: JumpInput): JumpTarget[] {
  const needle = fold(query.trim()).replace(/^#+/, '');
  if (!needle) return [];
  const holds = (name: string) => fold(name).includes(needle);
  const targets: JumpTarget[] = [
    ...input.projects
      .filter((p) => holds(p.name))
      .map((project) => ({ kind: 'project' as const, project })),
    ...input.categories
      .filter((c) => holds(c.name))
      .map((category) => ({ kind: 'category' as const, category })),
    ...input.platforms
      .filter((code) => holds(code) || holds(input.platformName(code)))
      .map((platform) => ({ kind: 'platform' as const, platform })),
    ...input.tags.filter(holds).map((tag) => ({ kind: 'tag' as const, tag })),
  ];
  return targets.slice(0, JUMP_LIMIT);
}

export type RecentDay = 'today' | 'yesterday' | 'pastWeek';

/**
 * The recently opened drops that still exist, the 8 newest, by local calendar day; those opened
 * before the past week are not shown.
 */
export function recentDrops(
  entries: readonly RecentEntry[],
  byId: ReadonlyMap<string, Drop>,
  now: number,
): { day: RecentDay; drops: Drop[] }[] {
  const days: Record<RecentDay, Drop[]> = { today: [], yesterday: [], pastWeek: [] };
  const existing = entries.filter((entry) => byId.has(entry.value)).slice(0, RECENT_DROPS);
  for (const entry of existing) {
    const ago = calendarDays(new Date(entry.at), new Date(now));
    const day: RecentDay | null =
      ago <= 0 ? 'today' : ago === 1 ? 'yesterday' : ago < PAST_WEEK_DAYS ? 'pastWeek' : null;
    if (day) days[day].push(byId.get(entry.value) as Drop);
  }
  return (['today', 'yesterday', 'pastWeek'] as const)
    .filter((day) => days[day].length > 0)
    .map((day) => ({ day, drops: days[day] }));
}

/** The newest searches worth offering again. */
export function recentSearches(entries: readonly RecentEntry[]): string[] {
  return entries.slice(0, RECENT_SEARCHES).map((entry) => entry.value);
}

/** The first drops of the library that are not archived. */
export function recentlySaved(drops: readonly Drop[]): Drop[] {
  const saved: Drop[] = [];
  for (const drop of drops) {
    if (saved.length === RECENTLY_SAVED) break;
    if (!drop.archived) saved.push(drop);
  }
  return saved;
}
