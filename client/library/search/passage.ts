import type { TFunction } from 'i18next';
import type { Drop } from '../../core/model/drop';
import type { InsidePlace } from '../derive/inside';
import { dropFacts } from '../derive/facts';
import { plainText } from '../derive/markdownLine';
import { fold } from './fold';
import { markedWords, markOccurrences, mergeRanges, type Range } from './highlight';
import { foldMapped } from './mappedFold';
import { parse } from './query';

/** A passage of a drop with the place it was found: the server's hits and local ones alike. */
export type SearchHit = InsidePlace;
export type PassageSource = SearchHit['source'];

const BEFORE = 40;
const AFTER = 80;
// Text without spaces (Chinese, Japanese, a long link) is cut where it is rather than walked
// to a space that may be thousands of characters away.
const SPACE_REACH = 20;
const SPACE = /\s/;
const HARD_BREAKS = /\\+(?=\r?\n|\r|$)/g;

/** Where a local passage may come from, in the order looked in, with the text to look at. */
function passageSources(drop: Drop): [PassageSource, string][] {
  const sources: [PassageSource, string][] = [];
  if (drop.note) sources.push(['note', drop.note]);
  if (drop.summary) sources.push(['summary', drop.summary]);
  // A note drop's text is its note again, read as the user wrote it.
  if (drop.text)
    sources.push(drop.kind === 'note' ? ['note', drop.text] : ['text', plainText(drop.text)]);
  return sources.map(([source, text]) => [source, text.replace(HARD_BREAKS, '')]);
}

function isSpace(text: string, at: number): boolean {
  return SPACE.test(text.charAt(at));
}

/** `at` moved back to just after a white space (or the start), when one is near enough. */
function backToSpace(text: string, at: number): number {
  for (let from = at; from >= Math.max(0, at - SPACE_REACH); from -= 1) {
    if (from === 0 || isSpace(text, from - 1)) return from;
  }
  return at;
}

/** `at` moved on to a white space (or the end), when one is near enough. */
function onToSpace(text: string, at: number): number {
  for (let to = at; to <= Math.min(text.length, at + SPACE_REACH); to += 1) {
    if (to === text.length || isSpace(text, to)) return to;
  }
  return at;
}

/** The first place any of the words occurs in `text`, as a range of the text. */
function firstOccurrence(text: string, words: readonly string[]): Range | null {
  const folded = foldMapped(text);
  let first: Range | null = null;
  for (const word of words) {
    const at = folded.text.indexOf(word);
    if (at >= 0 && (!first || at < first[0])) first = [at, at + word.length];
  }
  return first && folded.original(first[0], first[1]);
}

/** Every occurrence of the words in a snippet, as ranges of the snippet. */
function snippetHighlights(snippet: string, words: readonly string[]): Range[] {
  const folded = foldMapped(snippet);
  const ranges: Range[] = [];
  for (const word of words) markOccurrences(folded.text, word, ranges);
  return mergeRanges(ranges.map(([start, end]) => folded.original(start, end)));
}

/**
 * The passage the palette shows under a drop whose title does not show why it was found: the
 * first occurrence of a query word in the note, else the summary, else the text, with some
 * words around it and every occurrence of the words marked. Null when the title already shows
 * a word, or no field has one.
 */
export function localPassage(drop: Drop, query: string): SearchHit | null {
  const { include } = parse(query);
  // Single characters are everywhere: they find passages only in a query of nothing else.
  const marked = markedWords(include);
  const words = marked.length > 0 ? marked : include;
  if (words.length === 0) return null;
  const title = fold(dropFacts(drop).title.text);
  if (words.some((word) => title.includes(word))) return null;
  for (const [source, text] of passageSources(drop)) {
    const found = firstOccurrence(text, words);
    if (!found) continue;
    const from = backToSpace(text, Math.max(0, found[0] - BEFORE));
    const to = onToSpace(text, Math.min(text.length, found[1] + AFTER));
    const snippet = text.slice(from, to).replace(/\s+/g, ' ').trim();
    return { dropId: drop.id, source, snippet, highlights: snippetHighlights(snippet, words) };
  }
  return null;
}

/** How much of a snippet is shown before its first highlight. */
const SHOWN_BEFORE = 24;

/**
 * A passage as shown: when its first highlight lies more than 24 characters in, the snippet
 * starts 24 characters before it (past the next white space), after a "…".
 */
export function passageDisplay(passage: Pick<SearchHit, 'snippet' | 'highlights'>): {
  text: string;
  highlights: Range[];
} {
  const { snippet } = passage;
  const highlights = mergeRanges(passage.highlights);
  const first = highlights[0];
  if (!first || first[0] <= SHOWN_BEFORE) return { text: snippet, highlights };
  let from = first[0] - SHOWN_BEFORE;
  while (from < first[0] && !isSpace(snippet, from)) from += 1;
  while (from < first[0] && isSpace(snippet, from)) from += 1;
  // The "…" takes one character.
  const shift = 1 - from;
  return {
    text: `…${snippet.slice(from)}`,
    highlights: highlights.map(([start, end]) => [start + shift, end + shift]),
  };
}

function twoDigits(value: number): string {
  return String(value).padStart(2, '0');
}

/** Seconds into a recording as hours:minutes:seconds, or minutes:seconds under an hour. */
export function clockTime(seconds: number): string {
  const total = Math.max(0, Math.floor(seconds));
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const rest = twoDigits(total % 60);
  return hours > 0 ? `${hours}:${twoDigits(minutes)}:${rest}` : `${minutes}:${rest}`;
}

function present(value: string | number | boolean | undefined): value is string | number {
  return value !== undefined && value !== '' && typeof value !== 'boolean';
}

/**
 * Where in the drop a passage is: the file, member, time, page, slide, speaker notes, sheet and
 * cell, image and section that the hit names, joined by " · "; with none, the source's label.
 */
export function placeLabel(hit: SearchHit, t: TFunction<'tessel'>): string {
  const { member, time, page, slide, notes, sheet, cell, picture, section } = hit.locator ?? {};
  const parts: string[] = [];
  if (hit.file?.name) parts.push(hit.file.name);
  if (present(member)) parts.push(String(member));
  if (present(time) && Number.isFinite(Number(time))) parts.push(clockTime(Number(time)));
  if (present(page)) parts.push(t('library.search.place.page', { page }));
  if (present(slide)) parts.push(t('library.search.place.slide', { slide }));
  if (notes) parts.push(t('library.search.place.notes'));
  if (present(sheet)) {
    parts.push(
      present(cell) ? t('library.search.place.sheetCell', { sheet, cell }) : String(sheet),
    );
  } else if (present(cell)) parts.push(String(cell));
  if (present(picture)) parts.push(t('library.search.place.picture', { picture }));
  if (present(section)) parts.push(String(section));
  return parts.length > 0 ? parts.join(' · ') : t(`library.search.source.${hit.source}`);
}
