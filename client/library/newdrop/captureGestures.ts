import { DROPS_DRAG_TYPE } from '../layouts/useDropPointer';
import { isWebLink } from './content';
import { splitText, type NewDropSeed } from './seed';

// Pasting or dropping into these is theirs.
const TAKES_TEXT =
  'input, textarea, select, [contenteditable=""], [contenteditable="true"], [role="dialog"], [role="menu"], [role="listbox"]';

export function takesText(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(TAKES_TEXT) !== null;
}

/** Text that is the payload of drops dragged out of the list. */
export function isDropsPayload(text: string): boolean {
  if (!text.trimStart().startsWith('{')) return false;
  try {
    return (JSON.parse(text) as { kind?: unknown }).kind === DROPS_DRAG_TYPE;
  } catch {
    return false;
  }
}

/** What pasted text opens: a page split from it when it holds a web link. */
export function pastedSeed(text: string): NewDropSeed | null {
  if (isDropsPayload(text)) return null;
  const seed = splitText(text);
  return seed.url === null ? null : seed;
}

/**
 * What dropped data opens: the first address of the list that is not a comment and is a web
 * link, else the plain text split.
 */
export function droppedSeed(uriList: string, text: string): NewDropSeed | null {
  const address = uriList
    .split(/\r?\n/)
    .map((line) => line.trim())
    .find((line) => line !== '' && !line.startsWith('#') && isWebLink(line));
  if (address) return { url: address, note: null };
  if (text.trim() === '' || isDropsPayload(text)) return null;
  return splitText(text);
}
