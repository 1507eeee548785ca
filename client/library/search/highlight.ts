import { isWordCode } from './chars';
import { foldMapped } from './mappedFold';
import { nearTo } from './near';
import { charCount, parse } from './query';
import { NEAR_MINIMUM } from './scoring';
import { koreanStems } from './stems';

/** A [start, end) range of characters. */
export type Range = [number, number];

/** Adds every occurrence of `word` in `text`, overlapping ones too; answers whether there was one. */
export function markOccurrences(text: string, word: string, ranges: Range[]): boolean {
  let any = false;
  for (let at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
    ranges.push([at, at + word.length]);
    any = true;
  }
  return any;
}

/** Adds the words of `text` (runs of letters and digits) that are near to `word`. */
function markNearWords(text: string, word: string, ranges: Range[]): void {
  const near = nearTo(word);
  let start = -1;
  for (let at = 0; at <= text.length; at += 1) {
    const code = at < text.length ? (text.codePointAt(at) as number) : 0;
    if (at < text.length && isWordCode(code)) {
      if (start < 0) start = at;
      if (code > 0xffff) at += 1;
      continue;
    }
    if (start >= 0 && near(text.slice(start, at))) ranges.push([start, at]);
    start = -1;
  }
}

/** Sorted, with overlapping or touching ranges made one. */
export function mergeRanges(ranges: readonly Range[]): Range[] {
  const sorted = [...ranges].sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  const merged: Range[] = [];
  for (const [start, end] of sorted) {
    const previous = merged.at(-1);
    if (previous && start <= previous[1]) previous[1] = Math.max(previous[1], end);
    else merged.push([start, end]);
  }
  return merged;
}

/** The words of a query worth marking: a single character would light up half a title. */
export function markedWords(include: readonly string[]): string[] {
  return include.filter((word) => charCount(word) > 1);
}

/**
 * The ranges of a shown text (a title in the palette or a list) that the query's words match:
 * each word's occurrences; failing those, its Korean stems'; failing those too, for a word of
 * five characters or more, the words of the text near to it. Found in the folded text and
 * mapped back to the text as shown.
 */
export function highlight(text: string, query: string): Range[] {
  const words = markedWords(parse(query).include);
  if (words.length === 0 || !text) return [];
  const folded = foldMapped(text);
  const ranges: Range[] = [];
  for (const word of words) {
    if (markOccurrences(folded.text, word, ranges)) continue;
    let stemmed = false;
    for (const stem of koreanStems(word))
      stemmed = markOccurrences(folded.text, stem, ranges) || stemmed;
    if (!stemmed && charCount(word) >= NEAR_MINIMUM) markNearWords(folded.text, word, ranges);
  }
  return mergeRanges(ranges.map(([start, end]) => folded.original(start, end)));
}
