import { parseFileKind, type FileKind } from '../../core/model/fileRules';
import { SOURCES, type Source } from '../../core/model/sources';
import { normaliseTag } from '../../core/model/tags';

export type FixedView = 'all' | 'favorites' | 'archive' | 'trash' | 'tags';

export type ViewKey =
  | FixedView
  | `platform:${Source}`
  | `category:${string}`
  | `project:${string}`
  | `tag:${string}`
  | 'file:all'
  | `file:${FileKind}`;

/** A view key taken apart: the fixed views, or a family and its value. */
export type ParsedView =
  | { family: FixedView }
  | { family: 'platform'; value: Source }
  | { family: 'category' | 'project' | 'tag'; value: string }
  | { family: 'file'; value: FileKind | 'all' };

const FIXED: readonly FixedView[] = ['all', 'favorites', 'archive', 'trash', 'tags'];

function isSource(value: string): value is Source {
  return (SOURCES as readonly string[]).includes(value);
}

function splitKey(key: string): [string, string] {
  const colon = key.indexOf(':');
  return colon < 0 ? [key, ''] : [key.slice(0, colon), key.slice(colon + 1)];
}

/**
 * A key read from outside (the address, stored preferences): only the known forms pass, `inbox`
 * is the old name of All drops, a file kind may be given by its class name, anything else is All.
 */
export function parseViewKey(raw: string | null | undefined): ViewKey {
  if (!raw) return 'all';
  if ((FIXED as readonly string[]).includes(raw)) return raw as FixedView;
  const [family, value] = splitKey(raw);
  switch (family) {
    case 'platform':
      return isSource(value) ? `platform:${value}` : 'all';
    case 'category':
    case 'project':
      return value.trim() ? `${family}:${value}` : 'all';
    case 'tag': {
      const tag = normaliseTag(value);
      return tag ? `tag:${tag}` : 'all';
    }
    case 'file': {
      if (value === 'all') return 'file:all';
      const kind = parseFileKind(value);
      return kind ? `file:${kind}` : 'all';
    }
    default:
      return 'all';
  }
}

/** Keys made by the client itself are trusted; the parse never fails. */
export function viewParts(key: ViewKey): ParsedView {
  if ((FIXED as readonly string[]).includes(key)) return { family: key as FixedView };
  const [family, value] = splitKey(key);
  if (family === 'platform') return { family, value: value as Source };
  if (family === 'file') {
    return { family, value: value === 'all' ? 'all' : (parseFileKind(value) ?? 'other') };
  }
  return { family: family as 'category' | 'project' | 'tag', value };
}
