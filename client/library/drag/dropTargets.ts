import type { DropTarget } from '../changes/dropTargets';

/** The attribute that marks an element as a target; its value says which. */
export const TARGET_ATTRIBUTE = 'data-drop-target';

/** The attribute of what opens when a drag rests on it (a collapsed section, "View all"). */
export const OPENER_ATTRIBUTE = 'data-drag-opens';

const PLAIN = ['favorites', 'archive', 'trash'] as const;

/** The attribute value naming a target. */
export function targetValue(target: DropTarget): string {
  switch (target.kind) {
    case 'category':
      return `category:${target.slug}`;
    case 'project':
      return `project:${target.projectId}`;
    case 'tag':
      return `tag:${target.tag}`;
    default:
      return target.kind;
  }
}

/** The target an attribute value names, or null for anything else. */
export function parseTargetValue(value: string | null | undefined): DropTarget | null {
  if (!value) return null;
  if ((PLAIN as readonly string[]).includes(value)) {
    return { kind: value as (typeof PLAIN)[number] };
  }
  const colon = value.indexOf(':');
  const rest = value.slice(colon + 1);
  if (colon < 0 || !rest) return null;
  switch (value.slice(0, colon)) {
    case 'category':
      return { kind: 'category', slug: rest };
    case 'project':
      return { kind: 'project', projectId: rest };
    case 'tag':
      return { kind: 'tag', tag: rest };
    default:
      return null;
  }
}

/** The target at a point of the page: the nearest marked element around what is there. */
export function targetElementAt(x: number, y: number): HTMLElement | null {
  const element = document.elementFromPoint(x, y);
  return element?.closest<HTMLElement>(`[${TARGET_ATTRIBUTE}]`) ?? null;
}
