import { fold } from './fold';

/** A query read into the words it asks for. */
export interface ParsedQuery {
  /** Words that must match, folded, without a leading `#` or `@`. */
  readonly include: readonly string[];
  /** Words after a leading `-` that must not occur. */
  readonly exclude: readonly string[];
  /** The include words joined by one space when there are two or more, else empty. */
  readonly phrase: string;
}

const TAG_MARKS = /^[#@]+/;

/**
 * Reads a query: folded, split at white space; a piece longer than one character that starts
 * with `-` excludes the rest of it, every other piece is a word to find (so a lone `-` is one).
 */
export function parse(query: string): ParsedQuery {
  const include: string[] = [];
  const exclude: string[] = [];
  // A NUL cannot be typed, and it is what separates the fields that words are looked for in.
  for (const piece of fold(query.replaceAll('\0', '')).split(/\s+/)) {
    if (!piece) continue;
    const excluded = piece.length > 1 && piece.startsWith('-');
    const word = (excluded ? piece.slice(1) : piece).replace(TAG_MARKS, '');
    if (word) (excluded ? exclude : include).push(word);
  }
  return { include, exclude, phrase: include.length > 1 ? include.join(' ') : '' };
}

/** Whether the query asks for nothing, so that a list is kept as it is. */
export function isEmptyQuery(query: ParsedQuery): boolean {
  return query.include.length === 0 && query.exclude.length === 0;
}

/** Length in characters, a surrogate pair counting as one. */
export function charCount(word: string): number {
  let count = word.length;
  for (let at = 1; at < word.length; at += 1) {
    const low = word.charCodeAt(at);
    const high = word.charCodeAt(at - 1);
    if (low >= 0xdc00 && low <= 0xdfff && high >= 0xd800 && high <= 0xdbff) count -= 1;
  }
  return count;
}
