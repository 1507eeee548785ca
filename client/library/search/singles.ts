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

/**
 * The score of every letter and digit as a query word of its own, graded in one walk of the
 * folded fields exactly as a word is (the best of its first 40 occurrences in each field, an
 * occurrence standing alone 1, starting a word 0.8, inside one 0.4), in fiftieths. Every search
 * starts with one character, and most drops hold most letters: grading one at the keystroke
 * would cost nearly a walk of every drop.
 */
export function singleScores(text: string, ends: readonly number[]): Uint16Array {
  const scores = new Uint16Array(SYMBOLS);
  const best = new Float64Array(SYMBOLS);
  const seen = new Uint8Array(SYMBOLS);
  let field = 0;
  let fieldEnd = ends[0] as number;
  let wordBefore = false;
  const flush = () => {
    const weight = (WEIGHTS[field] as number) * SINGLE_SCALE;
    for (let symbol = 0; symbol < SYMBOLS; symbol += 1) {
      const grade = best[symbol] as number;
      if (grade === 0) continue;
      scores[symbol] = (scores[symbol] as number) + Math.round(weight * grade);
    }
    best.fill(0);
    seen.fill(0);
  };
  for (let at = 0; at <= text.length; at += 1) {
    if (at === fieldEnd) {
      flush();
      field += 1;
      if (field === FIELD_COUNT) break;
      fieldEnd = ends[field] as number;
      wordBefore = false;
      continue;
    }
    const code = text.charCodeAt(at);
    const symbol = symbolAt(code);
    if (symbol >= 0) {
      if ((seen[symbol] as number) < OCCURRENCE_CAP && (best[symbol] as number) < 1) {
        seen[symbol] = (seen[symbol] as number) + 1;
        const after = at + 1 < fieldEnd && isWordCode(text.codePointAt(at + 1) as number);
        const grade = wordBefore ? 0.4 : after ? 0.8 : 1;
        if (grade > (best[symbol] as number)) best[symbol] = grade;
      }
      wordBefore = true;
    } else if (code >= 0xd800 && code <= 0xdbff) {
      wordBefore = isWordCode(text.codePointAt(at) as number);
      at += 1;
    } else {
      wordBefore = isWordCode(code);
    }
  }
  return scores;
}
