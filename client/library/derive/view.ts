import type { Drop } from '../../core/model/drop';
import { effectiveCategories } from './categories';
import { dropFacts } from './facts';
import { viewParts, type ViewKey } from './viewKey';

/**
 * The test of a view for one drop. The Trash view holds what its own list holds, and the tags
 * page holds no drops at all.
 */
export function viewTest(view: ViewKey, slugs: ReadonlySet<string>): (drop: Drop) => boolean {
  const parts = viewParts(view);
  switch (parts.family) {
    case 'all':
      return (drop) => !drop.archived;
    case 'favorites':
      return (drop) => drop.favorite;
    case 'archive':
      return (drop) => drop.archived;
    case 'trash':
      return () => true;
    case 'tags':
      return () => false;
    case 'platform':
      return (drop) => drop.platform === parts.value;
    case 'category':
      return (drop) => effectiveCategories(drop, slugs).includes(parts.value);
    case 'project':
      return (drop) => drop.projectIds.includes(parts.value);
    case 'tag':
      return (drop) => drop.tags.includes(parts.value);
    case 'file':
      return parts.value === 'all'
        ? (drop) => drop.kind === 'file' || drop.kind === 'image'
        : (drop) => dropFacts(drop).fileKind === parts.value;
  }
}
