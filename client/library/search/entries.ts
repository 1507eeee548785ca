import type { Drop } from '../../core/model/drop';
import { fold } from './fold';

/** The searchable fields of a drop, in their fixed order, with the weight of a match in each. */
export const FIELDS = [
  { name: 'title', weight: 12 },
  { name: 'tags', weight: 9 },
  { name: 'author', weight: 7 },
  { name: 'summary', weight: 5 },
  { name: 'note', weight: 4 },
  { name: 'text', weight: 3 },
  { name: 'categories', weight: 3 },
  { name: 'url', weight: 2 },
  { name: 'platform', weight: 1 },
] as const;

export const FIELD_COUNT = FIELDS.length;
export const WEIGHTS: readonly number[] = FIELDS.map((field) => field.weight);
export const URL_FIELD = FIELDS.findIndex((field) => field.name === 'url');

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
  return { text, ends, savedMs: Date.parse(drop.savedAt) };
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

/** The text of one field of an entry. */
export function fieldText(entry: SearchEntry, field: number): string {
  const start = field === 0 ? 0 : (entry.ends[field - 1] as number) + 1;
  return entry.text.slice(start, entry.ends[field]);
}

const HOST = /^[a-z][a-z0-9+.-]*:\/\/(?:[^@/?#\s]*@)?(\[[^\]]*\]|[^:/?#\s]*)/;

/**
 * The names a drop's site goes by: the host of its link (its URL, else its original URL) without
 * a leading `www.`, and, for a host of two labels or more, the label before the last: a.b.c
 * gives a.b.c and b.
 */
export function siteNames(entry: SearchEntry): readonly string[] {
  if (entry.sites) return entry.sites;
  const link = fieldText(entry, URL_FIELD).split('\n', 1)[0] ?? '';
  const host = (HOST.exec(link)?.[1] ?? '').replace(/^www\./, '').replace(/\.$/, '');
  const labels = host.split('.');
  const sites = !host ? [] : labels.length >= 2 ? [host, labels.at(-2) as string] : [host];
  entry.sites = sites;
  return sites;
}
