import type { IconSet } from './iconSet';

/** The icons the grid starts with, before the rest of the set. */
export const FEATURED_ICONS = [
  'folder',
  'book-open',
  'star',
  'bookmark-simple',
  'link',
  'rocket',
  'heart',
  'lightbulb',
  'tag',
  'tray',
  'briefcase',
  'flag',
] as const;

/** The words of a query: lower-case, split at blanks and hyphens. */
export function queryWords(query: string): string[] {
  return query
    .toLowerCase()
    .split(/[\s-]+/)
    .filter((word) => word !== '');
}

/** Without a query, the featured icons and then the others in the set's order. */
export function iconOrder(set: Pick<IconSet, 'names'>): string[] {
  const featured = FEATURED_ICONS.filter((name) => set.names.includes(name));
  const first = new Set<string>(featured);
  return [...featured, ...set.names.filter((name) => !first.has(name))];
}

/**
 * The icons a query finds: those whose name holds every word first, then those whose name and
 * keywords together hold every word, each in the set's order.
 */
export function searchIcons(set: Pick<IconSet, 'names' | 'words'>, query: string): string[] {
  const words = queryWords(query);
  if (words.length === 0) return iconOrder(set);
  const byName: string[] = [];
  const byKeyword: string[] = [];
  set.names.forEach((name, index) => {
    if (words.every((word) => name.includes(word))) byName.push(name);
    else if (words.every((word) => set.words[index]?.includes(word))) byKeyword.push(name);
  });
  return [...byName, ...byKeyword];
}

/** How an icon is named to the person: its name with blanks for hyphens. */
export const iconLabel = (name: string) => name.replaceAll('-', ' ');
