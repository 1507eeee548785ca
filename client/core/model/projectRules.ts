import type { Project } from './library';

export const PROJECT_COLORS = [
  'gray',
  'red',
  'orange',
  'yellow',
  'green',
  'teal',
  'blue',
  'purple',
  'pink',
] as const;
export type ProjectColor = (typeof PROJECT_COLORS)[number];

export const ICON_MAX_LENGTH = 64;
export const ICON_TEXT_MAX_LENGTH = 16;
const ICON_PREFIXES = ['ph:', 'lucide:'] as const;
const ICON_NAME = /^[a-z0-9]+(-[a-z0-9]+)*$/;

/** `ph:` (Phosphor) or `lucide:` (Lucide) followed by a name; says nothing of the name's form. */
export function isIconReference(icon: string): boolean {
  return ICON_PREFIXES.some((prefix) => icon.startsWith(prefix));
}

/**
 * 1 to 64 characters: a well-formed icon reference, or an emoji or text of at most 16. Characters
 * are code points, as the request checks count them.
 */
export function isValidIcon(icon: string): boolean {
  const length = Array.from(icon).length;
  if (length < 1 || length > ICON_MAX_LENGTH) return false;
  const prefix = ICON_PREFIXES.find((candidate) => icon.startsWith(candidate));
  if (prefix) return ICON_NAME.test(icon.slice(prefix.length));
  return length <= ICON_TEXT_MAX_LENGTH;
}

/**
 * A colour in its stored form (a preset name, or `#` and six lower-case hex digits; the legacy
 * `brown` is `teal`), or null when it is not a colour at all.
 */
export function storedProjectColor(color: string): string | null {
  if (color === 'brown') return 'teal';
  if ((PROJECT_COLORS as readonly string[]).includes(color)) return color;
  return /^#[0-9a-fA-F]{6}$/.test(color) ? color.toLowerCase() : null;
}

/** The name, preceded by the icon and a space when the icon is an emoji or text. */
export function projectLabel(project: Pick<Project, 'name' | 'icon'>): string {
  return project.icon && !isIconReference(project.icon)
    ? `${project.icon} ${project.name}`
    : project.name;
}
