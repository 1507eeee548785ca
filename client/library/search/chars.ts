import { fold } from './fold';

// What search needs to know of a character, worked out once per character of the basic plane
// and kept in one table: whether it is a letter or digit, whether it folds into the character
// before it, and the length of its folded form.
const LETTER_OR_DIGIT = /^[\p{L}\p{N}]$/u;
const MARK = /^\p{M}$/u;
// Hangul vowels and final consonants, in any of their forms, compose with the syllable or
// initial consonant before them once decomposed.
const HANGUL_JOINING = /^[\u1160-\u11ff\ud7b0-\ud7ff]/;

const KNOWN = 1;
const WORD = 2;
const JOINS = 4;
const LENGTH_SHIFT = 3;

const table = new Uint16Array(0x10000);

function describe(char: string): number {
  let info = KNOWN;
  if (LETTER_OR_DIGIT.test(char)) info |= WORD;
  if (MARK.test(char) || HANGUL_JOINING.test(char.normalize('NFKD'))) info |= JOINS;
  return info | (Math.min(fold(char).length, 0x1fff) << LENGTH_SHIFT);
}

function info(code: number): number {
  let known = table[code] as number;
  if (known === 0) {
    known = describe(String.fromCharCode(code));
    table[code] = known;
  }
  return known;
}

function astral(codePoint: number, flag: number): boolean {
  const char = String.fromCodePoint(codePoint);
  return flag === WORD ? LETTER_OR_DIGIT.test(char) : MARK.test(char);
}

/** Whether a code point is a letter or a digit, of any script. */
export function isWordCode(codePoint: number): boolean {
  if (codePoint < 0x80) {
    return (
      (codePoint >= 0x61 && codePoint <= 0x7a) ||
      (codePoint >= 0x30 && codePoint <= 0x39) ||
      (codePoint >= 0x41 && codePoint <= 0x5a)
    );
  }
  return codePoint > 0xffff ? astral(codePoint, WORD) : (info(codePoint) & WORD) !== 0;
}

/** Whether a code point belongs with the character before it when folding. */
export function joinsPrevious(codePoint: number): boolean {
  if (codePoint < 0x300) return false;
  return codePoint > 0xffff ? astral(codePoint, JOINS) : (info(codePoint) & JOINS) !== 0;
}

/** Length of the folded form of one character of the basic plane standing alone. */
export function foldedLength(code: number): number {
  return code < 0x80 ? 1 : info(code) >> LENGTH_SHIFT;
}

/** The code point that ends just before `at` in `text` (a surrogate pair counts as one). */
export function codePointBefore(text: string, at: number): number {
  const low = text.charCodeAt(at - 1);
  if (low >= 0xdc00 && low <= 0xdfff && at >= 2) {
    const high = text.charCodeAt(at - 2);
    if (high >= 0xd800 && high <= 0xdbff) return (high - 0xd800) * 0x400 + (low - 0xdc00) + 0x10000;
  }
  return low;
}

/** The code point that starts at `at` in `text`. */
export function codePointAt(text: string, at: number): number {
  return text.codePointAt(at) ?? 0;
}
