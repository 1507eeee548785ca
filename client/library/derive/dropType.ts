import type { Drop } from '../../core/model/drop';
import { fileExtension, fileKind, type FileKind } from '../../core/model/fileRules';
import type { Source } from '../../core/model/sources';

/** In display order. */
export const DROP_TYPES = [
  'post',
  'link',
  'video',
  'image',
  'pdf',
  'document',
  'spreadsheet',
  'slides',
  'audio',
  'archive',
  'text',
  'file',
  'note',
] as const;
export type DropType = (typeof DROP_TYPES)[number];

/** What the type filter accepts: a drop type, or `files` for any file or image. */
export type TypeFilterValue = DropType | 'files';

const VIDEO_PLATFORMS = new Set<Source>(['youtube', 'tiktok']);
const POST_PLATFORMS = new Set<Source>([
  'x',
  'instagram',
  'threads',
  'reddit',
  'linkedin',
  'bluesky',
  'facebook',
  'pinterest',
]);

type FileFields = Pick<Drop, 'kind' | 'file' | 'title'>;

/** An image drop is an image; a file drop without a file record goes by its title's extension. */
export function dropFileKind(drop: FileFields): FileKind | null {
  if (drop.kind === 'image') return 'image';
  if (drop.kind !== 'file') return null;
  if (drop.file) return fileKind(drop.file.ext || fileExtension(drop.file.name), drop.file.mime);
  return fileKind(fileExtension(drop.title ?? ''), '');
}

/** The extension a drop's file has, if it is a file at all. */
export function dropExtension(drop: FileFields): string | null {
  if (drop.kind !== 'file' && drop.kind !== 'image') return null;
  if (drop.file) return drop.file.ext || fileExtension(drop.file.name);
  return fileExtension(drop.title ?? '');
}

function hostOf(url: URL): string {
  return url.hostname.toLowerCase().replace(/^www\./, '');
}

function onHost(host: string, domain: string): boolean {
  return host === domain || host.endsWith(`.${domain}`);
}

function parseUrl(text: string): URL | null {
  try {
    return new URL(text);
  } catch {
    return null;
  }
}

/** Reels and TV on Instagram, reels and watch pages on Facebook, and status videos anywhere. */
export function isVideoAddress(address: string): boolean {
  const lower = address.toLowerCase();
  if (/\/status\/\d+\/video\//.test(lower)) return true;
  // Most addresses name neither host; they need no parsing.
  if (!/instagram\.com|facebook\.com|fb\.watch/.test(lower)) return false;
  const url = parseUrl(lower);
  if (!url) return false;
  const host = hostOf(url);
  const segments = url.pathname.split('/');
  if (onHost(host, 'instagram.com')) {
    return segments.some(
      (segment) => segment === 'reel' || segment === 'reels' || segment === 'tv',
    );
  }
  if (onHost(host, 'fb.watch')) return true;
  if (onHost(host, 'facebook.com')) {
    return segments.some((s) => s === 'reel' || s === 'reels' || s === 'watch');
  }
  return false;
}

export type DropTypeFields = Pick<Drop, 'kind' | 'file' | 'title' | 'platform' | 'media' | 'url'>;

/** The type shown in the Type column and filtered by. */
export function dropType(drop: DropTypeFields): DropType {
  if (drop.kind === 'image') return 'image';
  if (drop.kind === 'note') return 'note';
  if (drop.kind === 'file') {
    const kind = dropFileKind(drop);
    return !kind || kind === 'other' ? 'file' : kind;
  }
  if (VIDEO_PLATFORMS.has(drop.platform)) return 'video';
  if (drop.media?.some((item) => item.type === 'video')) return 'video';
  if (drop.url && isVideoAddress(drop.url)) return 'video';
  return POST_PLATFORMS.has(drop.platform) ? 'post' : 'link';
}

/** A typed type name: `file` and `files` mean any file; `presentation` is `slides`. */
export function normaliseTypeName(name: string): TypeFilterValue | null {
  const lower = name.trim().toLowerCase();
  if (lower === 'file' || lower === 'files') return 'files';
  if (lower === 'presentation') return 'slides';
  return (DROP_TYPES as readonly string[]).includes(lower) ? (lower as DropType) : null;
}

/** The host of a drop's link (its URL, else its original URL), without `www.`. */
export function siteHost(drop: Pick<Drop, 'url' | 'originalUrl'>): string | null {
  const address = drop.url ?? drop.originalUrl;
  const url = address ? parseUrl(address) : null;
  return url?.hostname ? hostOf(url) : null;
}
