/** Where a drop can come from, in the order used to break ties between equal counts and in menus. */
export const SOURCES = [
  'x',
  'instagram',
  'threads',
  'reddit',
  'linkedin',
  'youtube',
  'tiktok',
  'github',
  'pinterest',
  'bluesky',
  'facebook',
  'web',
  'slack',
  'upload',
  'email',
  'telegram',
  'whatsapp',
  'kakao',
  'messenger',
  'teams',
  'discord',
  'capture',
  'agent',
] as const;
export type Source = (typeof SOURCES)[number];

export const DROP_KINDS = ['link', 'image', 'file', 'note'] as const;
export type DropKind = (typeof DROP_KINDS)[number];

/** Related drops from other answers may carry kinds of their own; they are shown as links. */
export function relatedDropKind(kind: string): DropKind {
  return (DROP_KINDS as readonly string[]).includes(kind) ? (kind as DropKind) : 'link';
}
