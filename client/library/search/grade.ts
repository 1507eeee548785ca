import { codePointAt, codePointBefore, isWordCode } from './chars';
import type { SearchEntry } from './entries';
import { FIELD_COUNT, OCCURRENCE_CAP } from './scoring';

/**
 * The grade of an occurrence of a word at `at` in `text`: 1 when it stands alone, 0.8 when it
 * begins a word, 0.4 inside one. Letters and digits of any script make words; the ends of the
 * text, and of each field, are no letters.
 */
export function occurrenceGrade(text: string, at: number, length: number): number {
  const end = at + length;
  if (at > 0 && isWordCode(codePointBefore(text, at))) return 0.4;
  return end < text.length && isWordCode(codePointAt(text, end)) ? 0.8 : 1;
}

/**
 * Fills `grades` with the word's grade in each field of the entry (0 where it does not occur)
 * and answers whether it occurs at all. `first` is where it first occurs, when already known.
 */
export function gradeFields(
  entry: SearchEntry,
  word: string,
  grades: Float64Array,
  first = entry.text.indexOf(word),
): boolean {
  grades.fill(0);
  if (first < 0) return false;
  const { text, ends } = entry;
  let field = 0;
  let seen = 0;
  for (let at = first; at >= 0;) {
    while (at > (ends[field] as number)) {
      field += 1;
      seen = 0;
    }
    const grade = occurrenceGrade(text, at, word.length);
    if (grade > (grades[field] as number)) grades[field] = grade;
    seen += 1;
    if (grades[field] === 1 || seen === OCCURRENCE_CAP) {
      // Nothing better can come of this field: on to the next one.
      field += 1;
      seen = 0;
      if (field === FIELD_COUNT) break;
      at = text.indexOf(word, (ends[field - 1] as number) + 1);
    } else {
      at = text.indexOf(word, at + 1);
    }
  }
  return true;
}

/** The sum of the weights of the fields whose text contains `phrase`. */
export function phraseWeight(entry: SearchEntry, phrase: string, weights: readonly number[]) {
  const { text, ends } = entry;
  let total = 0;
  let field = 0;
  for (let at = text.indexOf(phrase); at >= 0 && field < FIELD_COUNT;) {
    while (at > (ends[field] as number)) field += 1;
    total += weights[field] as number;
    field += 1;
    at = field < FIELD_COUNT ? text.indexOf(phrase, (ends[field - 1] as number) + 1) : -1;
  }
  return total;
}
