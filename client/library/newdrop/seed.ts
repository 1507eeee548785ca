import type { SharedItem } from '../../core/api/extrasOperations';
import { firstWebLink } from '../../core/links/webLinks';
import { isWebLink } from './content';

/** What a new-drop page opens with. */
export interface NewDropSeed {
  url: string | null;
  note: string | null;
}

export const EMPTY_SEED: NewDropSeed = { url: null, note: null };

/** The page's first text: the note, an empty line, the address. */
export function seedText(seed: NewDropSeed): string {
  return [seed.note, seed.url].filter((part) => part !== null && part !== '').join('\n\n');
}

/**
 * The first web link of a text becomes the address; the rest, with the link replaced by a space
 * and blanks collapsed, the note.
 */
export function splitText(text: string): NewDropSeed {
  const link = firstWebLink(text);
  const rest = link ? `${text.slice(0, link.start)} ${text.slice(link.end)}` : text;
  const note = rest.replace(/\s+/g, ' ').trim();
  return { url: link?.address ?? null, note: note === '' ? null : note };
}

/**
 * A share handed over by another application: its own link when that is a web link, else the one
 * in its text; the note is the whole text when it held another link, else the rest of it, else
 * the title.
 */
export function sharedSeed(share: Pick<SharedItem, 'url' | 'text' | 'title'>): NewDropSeed {
  const text = share.text ?? '';
  const split = splitText(text);
  const own = share.url !== null && isWebLink(share.url.trim()) ? share.url.trim() : null;
  const url = own ?? split.url;
  const otherLink = own !== null && split.url !== null && split.url !== own;
  const note = otherLink ? text.trim() : split.note;
  return { url, note: note || share.title?.trim() || null };
}
