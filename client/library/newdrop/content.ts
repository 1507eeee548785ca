import { findWebLinks } from '../../core/links/webLinks';
/** What the text of a new drop holds, which decides how it is saved and committed. */
export type DraftContent =
  | { kind: 'empty' }
  | { kind: 'link'; url: string }
  | { kind: 'note'; links: string[]; attachments: string[] };

/** An http or https address with a host. */
export function isWebLink(text: string): boolean {
  if (/\s/.test(text)) return false;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return false;
  }
  return (url.protocol === 'http:' || url.protocol === 'https:') && url.hostname !== '';
}

/** Blank once paragraph and line-break tags and non-breaking-space entities are gone. */
export function isBlank(text: string): boolean {
  return text.replace(/<\/?p>|<br\s*\/?>|&nbsp;/gi, '').trim() === '';
}

/** The one address a text consists of: bare, in angle brackets, or as one markdown link. */
function singleLink(text: string): string | null {
  const trimmed = text.trim();
  const bracketed = /^<([^<>]+)>$/.exec(trimmed);
  const markdown = /^\[[^\]\n]*\]\(([^()\s]+)\)$/.exec(trimmed);
  const candidate = bracketed?.[1] ?? markdown?.[1] ?? trimmed;
  return isWebLink(candidate) ? candidate : null;
}

const CODE = /```[\s\S]*?(?:```|$)|`[^`\n]*`/g;
const DROP_TARGET = /\]\(drop:([^)\s]+)\)/gi;

function distinct(items: Iterable<string>): string[] {
  return [...new Set(items)];
}

/** The distinct web addresses of a text outside code, in order of appearance. */
export function linksOf(text: string): string[] {
  return distinct(findWebLinks(text.replace(CODE, ' '), { bare: false }));
}

export function classify(text: string): DraftContent {
  if (isBlank(text)) return { kind: 'empty' };
  const url = singleLink(text);
  if (url !== null) return { kind: 'link', url };
  const attachments = distinct(
    [...text.matchAll(DROP_TARGET)].map((match) => (match[1] as string).toLowerCase()),
  );
  return { kind: 'note', links: linksOf(text), attachments };
}
