import type { Drop } from '../../core/model/drop';
import { fold } from './fold';
import { FIELD_COUNT, SITE_BONUS, URL_FIELD } from './scoring';
import { SINGLE_SCALE, singleScores, symbolOf } from './singles';

/** Between two fields: no word holds it, and it is no letter, as the ends of a text are not. */
export const SEPARATOR = '\0';

/** What search keeps of one drop object. */
export interface SearchEntry {
  /** The folded fields, in order, each followed by `SEPARATOR` but the last. */
  readonly text: string;
  /** Where each field ends in `text`. */
  readonly ends: readonly number[];
  /** `savedAt` in milliseconds. */
  readonly savedMs: number;
  /** The score of each letter and digit as a query word, in fiftieths (see `singleScores`). */
  readonly singles: Uint16Array;
  /** The site names of the drop's link, worked out when first asked for. */
  sites?: readonly string[];
  /** The vocabulary generation that holds the drop's words. */
  vocabulary?: number;
}

function lines(...values: (string | null | undefined)[]): string {
  return values.filter(Boolean).join('\n');
}

function fieldTexts(drop: Drop): string[] {
  return [
    drop.title ?? '',
    drop.tags.join('\n'),
    lines(drop.author?.name, drop.author?.handle),
    drop.summary ?? '',
    drop.note ?? '',
    drop.text ?? '',
    drop.categories.join('\n'),
    lines(drop.url, drop.originalUrl),
    drop.platform,
  ];
}

/** Where the separators stand, or null when a field held one of its own. */
function fieldEnds(text: string): number[] | null {
  const ends: number[] = [];
  let at = -1;
  for (let field = 1; field < FIELD_COUNT; field += 1) {
    at = text.indexOf(SEPARATOR, at + 1);
    if (at < 0) return null;
    ends.push(at);
  }
  if (text.indexOf(SEPARATOR, at + 1) >= 0) return null;
  ends.push(text.length);
  return ends;
}

function makeEntry(drop: Drop): SearchEntry {
  // One fold of the fields together costs far less than one per field.
  const texts = fieldTexts(drop);
  let text = fold(texts.join(SEPARATOR));
  let ends = fieldEnds(text);
  if (!ends) {
    text = fold(texts.map((field) => field.replaceAll(SEPARATOR, ' ')).join(SEPARATOR));
    ends = fieldEnds(text) as number[];
  }
  const singles = singleScores(text, ends);
  // A site name of one character (x.com) adds its bonus to that character's score.
  for (const site of hostNames(text, ends)) {
    const symbol = symbolOf(site);
    if (symbol >= 0) singles[symbol] = (singles[symbol] as number) + SITE_BONUS * SINGLE_SCALE;
  }
  return { text, ends, savedMs: Date.parse(drop.savedAt) || 0, singles };
}

// A new drop object (every change makes one) gets a new entry; unchanged ones keep theirs.
const entries = new WeakMap<Drop, SearchEntry>();

/** The drop's entry, made now if it has none yet. */
export function entryOf(drop: Drop): SearchEntry {
  let entry = entries.get(drop);
  if (!entry) {
    entry = makeEntry(drop);
    entries.set(drop, entry);
  }
  return entry;
}

/** The drop's entry if it has one already. */
export function knownEntry(drop: Drop): SearchEntry | undefined {
  return entries.get(drop);
}

function textOf(text: string, ends: readonly number[], field: number): string {
  const start = field === 0 ? 0 : (ends[field - 1] as number) + 1;
  return text.slice(start, ends[field]);
}

/** The text of one field of an entry. */
export function fieldText(entry: SearchEntry, field: number): string {
  return textOf(entry.text, entry.ends, field);
}

const HOST = /^[a-z][a-z0-9+.-]*:\/\/(?:[^@/?#\s]*@)?(\[[^\]]*\]|[^:/?#\s]*)/;

/**
 * The names a drop's site goes by: the host of its link (its URL, else its original URL) without
 * a leading `www.`, and, for a host of two labels or more, the label before the last: a.b.c
 * gives a.b.c and b.
 */
export function siteNames(entry: SearchEntry): readonly string[] {
  entry.sites ??= hostNames(entry.text, entry.ends);
  return entry.sites;
}

function hostNames(text: string, ends: readonly number[]): string[] {
  const link = textOf(text, ends, URL_FIELD).split('\n', 1)[0] ?? '';
  const host = (HOST.exec(link)?.[1] ?? '').replace(/^www\./, '').replace(/\.$/, '');
  const labels = host.split('.');
  return !host ? [] : labels.length >= 2 ? [host, labels.at(-2) as string] : [host];
}
