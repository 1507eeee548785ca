import { isWordCode } from './chars';
import { FIELD_COUNT, OCCURRENCE_CAP, WEIGHTS } from './scoring';

/** The letters a to z and the digits 0 to 9: the words of one character worth a table. */
export const SYMBOLS = 36;
/** Scores are kept as whole fiftieths (every grade times every weight is one). */
export const SINGLE_SCALE = 50;

/** Where a word of one letter or digit stands in a table of single scores, else -1. */
export function symbolOf(word: string): number {
  if (word.length !== 1) return -1;
  const code = word.charCodeAt(0);
  if (code >= 0x61 && code <= 0x7a) return code - 0x61;
  if (code >= 0x30 && code <= 0x39) return code - 0x30 + 26;
  return -1;
}

function symbolAt(code: number): number {
  if (code >= 0x61 && code <= 0x7a) return code - 0x61;
  if (code >= 0x30 && code <= 0x39) return code - 0x30 + 26;
  return -1;
}

// Letters and digits among the ASCII characters, looked up rather than tested.
const ASCII_WORD = new Uint8Array(128);
for (let code = 0; code < 128; code += 1) ASCII_WORD[code] = isWordCode(code) ? 1 : 0;

function wordAt(text: string, at: number): boolean {
  const code = text.charCodeAt(at);
  return code < 128 ? ASCII_WORD[code] === 1 : isWordCode(text.codePointAt(at) as number);
}

// One walk at a time: its working tables are kept between walks.
const best = new Float64Array(SYMBOLS);
const seen = new Uint8Array(SYMBOLS);

/**
 * The score of every letter and digit as a query word of its own, graded in one walk of the
 * folded fields exactly as a word is (the best of its first 40 occurrences in each field, an
 * occurrence standing alone 1, starting a word 0.8, inside one 0.4), in fiftieths. Every search
 * starts with one character, and most drops hold most letters: grading one at the keystroke
 * would cost nearly a walk of every drop.
 */
export function singleScores(text: string, ends: readonly number[]): Uint16Array {
  const scores = new Uint16Array(SYMBOLS);
  let start = 0;
  for (let field = 0; field < FIELD_COUNT; field += 1) {
    const end = ends[field] as number;
    best.fill(0);
    seen.fill(0);
    let wordBefore = false;
    for (let at = start; at < end; at += 1) {
      const code = text.charCodeAt(at);
      const symbol = symbolAt(code);
      if (symbol < 0) {
        if (code < 128) wordBefore = ASCII_WORD[code] === 1;
        else if (code >= 0xd800 && code <= 0xdbff) {
          wordBefore = isWordCode(text.codePointAt(at) as number);
          at += 1;
        } else wordBefore = isWordCode(code);
        continue;
      }
      const count = seen[symbol] as number;
      if (count < OCCURRENCE_CAP && (best[symbol] as number) < 1) {
        seen[symbol] = count + 1;
        // Inside a word it is 0.4 whatever follows.
        const grade = wordBefore ? 0.4 : at + 1 < end && wordAt(text, at + 1) ? 0.8 : 1;
        if (grade > (best[symbol] as number)) best[symbol] = grade;
      }
      wordBefore = true;
    }
    const weight = (WEIGHTS[field] as number) * SINGLE_SCALE;
    for (let symbol = 0; symbol < SYMBOLS; symbol += 1) {
      const grade = best[symbol] as number;
      if (grade > 0) scores[symbol] = (scores[symbol] as number) + Math.round(weight * grade);
    }
    start = end + 1;
  }
  return scores;
}
