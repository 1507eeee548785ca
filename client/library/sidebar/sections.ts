import type { FileKind } from '../../core/model/fileRules';
import type { Category, Project } from '../../core/model/library';
import type { Source } from '../../core/model/sources';
import type { LibraryCounts } from '../derive/counts';
import type { ViewKey } from '../derive/viewKey';
import {
  inUserOrder,
  TAG_ROWS_MAX,
  type SidebarConfig,
  type SidebarSection,
} from '../prefs/sidebarConfig';

export type SectionItem =
  | { kind: 'project'; key: string; view: ViewKey; project: Project; count: number }
  | { kind: 'file'; key: string; view: ViewKey; fileKind: FileKind | 'all'; count: number }
  | { kind: 'category'; key: string; view: ViewKey; category: Category; count: number }
  | { kind: 'platform'; key: string; view: ViewKey; platform: Source; count: number }
  | { kind: 'tag'; key: string; view: ViewKey; tag: string; count: number };

export interface SidebarSectionModel {
  section: SidebarSection;
  items: SectionItem[];
  /** Rows shown before "View all". */
  limit: number;
}

function itemsOf(
  section: SidebarSection,
  counts: LibraryCounts,
  lists: { categories: readonly Category[]; projects: readonly Project[] },
  config: SidebarConfig,
): SectionItem[] | null {
  switch (section) {
    case 'projects':
      return lists.projects.map((project) => ({
        kind: 'project',
        key: project.id,
        view: `project:${project.id}`,
        project,
        count: counts.projects[project.id] ?? 0,
      }));
    case 'files':
      if (counts.allFiles === 0) return null;
      return [
        { kind: 'file', key: 'all', view: 'file:all', fileKind: 'all', count: counts.allFiles },
        ...counts.files.map(([fileKind, count]): SectionItem => ({
          kind: 'file',
          key: fileKind,
          view: `file:${fileKind}`,
          fileKind,
          count,
        })),
      ];
    case 'categories':
      return lists.categories.map((category) => ({
        kind: 'category',
        key: category.slug,
        view: `category:${category.slug}`,
        category,
        count: counts.categories[category.slug] ?? 0,
      }));
    case 'platforms': {
      if (counts.platforms.length === 0) return null;
      const ordered = inUserOrder(
        counts.platforms,
        ([platform]) => platform,
        config.itemOrder.platforms,
      );
      return ordered.map(([platform, count]) => ({
        kind: 'platform',
        key: platform,
        view: `platform:${platform}`,
        platform,
        count,
      }));
    }
    case 'tags': {
      if (counts.tags.length === 0) return null;
      const ordered = inUserOrder(counts.tags, ([tag]) => tag, config.itemOrder.tags);
      return ordered.map(([tag, count]) => ({
        kind: 'tag',
        key: tag,
        view: `tag:${tag}`,
        tag,
        count,
      }));
    }
  }
}

/** The sections the sidebar shows, in the configured order, each with its rows. */
export function sidebarSections(
  counts: LibraryCounts,
  lists: { categories: readonly Category[]; projects: readonly Project[] },
  config: SidebarConfig,
): SidebarSectionModel[] {
  return config.order.flatMap((section) => {
    if (config.hidden.includes(section)) return [];
    const items = itemsOf(section, counts, lists, config);
    if (!items) return [];
    const rows = config.rows[section];
    const limit =
      rows === 'all' ? Infinity : section === 'tags' ? Math.min(rows, TAG_ROWS_MAX) : rows;
    return [{ section, items, limit }];
  });
}

/** The list with the entry at `index` moved one place up (-1) or down (1); unchanged at an end. */
export function movedOnePlace<T>(list: readonly T[], index: number, by: -1 | 1): T[] {
  const next = [...list];
  const other = index + by;
  if (index < 0 || other < 0 || other >= next.length) return next;
  [next[index], next[other]] = [next[other] as T, next[index] as T];
  return next;
}

/** The keys of a section after moving one item before another. */
export function movedBefore(keys: readonly string[], moving: string, before: string): string[] {
  if (moving === before) return [...keys];
  const rest = keys.filter((key) => key !== moving);
  const at = rest.indexOf(before);
  return at < 0 ? [...rest, moving] : [...rest.slice(0, at), moving, ...rest.slice(at)];
}
