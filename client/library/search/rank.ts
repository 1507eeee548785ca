import type { Drop } from '../../core/model/drop';
import {
  entryOf,
  FIELD_COUNT,
  knownEntry,
  siteNames,
  URL_FIELD,
  WEIGHTS,
  type SearchEntry,
} from './entries';
import { gradeFields, phraseWeight } from './grade';
import { charCount, isEmptyQuery, parse, type ParsedQuery } from './query';
import { koreanStems } from './stems';
import { vocabulary } from './vocabulary';

/** Added to a word's score when the word is one of the drop's site names. */
export const SITE_BONUS = 6;
/** Weight of a match found only after removing a Korean particle. */
export const PARTICLE_FACTOR = 0.9;
/** Weight of a match found only through a near word. */
export const NEAR_FACTOR = 0.6;
/** A query word needs this many characters to be tried with near words. */
export const NEAR_MINIMUM = 5;

/**
 * Drops whose entries (or whose words for the vocabulary) `tryRank` makes itself before it
 * leaves a list to `prepareSearch`: a few milliseconds of work.
 */
export const INLINE_LIMIT = 1000;

interface Alternative {
  word: string;
  factor: number;
}
/** What stands in for a word that occurs nowhere; null for a word that stands for itself. */
type Alternatives = readonly Alternative[] | null;

// Lists are replaced, never changed in place, so a list's entries are kept on its identity.
const listEntries = new WeakMap<readonly Drop[], SearchEntry[]>();

/** The entries of a list, or null when more than `limit` drops would need one made first. */
export function entriesOf(drops: readonly Drop[], limit = Infinity): SearchEntry[] | null {
  const known = listEntries.get(drops);
  if (known) return known;
  const entries = new Array<SearchEntry>(drops.length);
  let made = 0;
  for (let at = 0; at < drops.length; at += 1) {
    const drop = drops[at] as Drop;
    let entry = knownEntry(drop);
    if (!entry) {
      if (made >= limit) return null;
      made += 1;
      entry = entryOf(drop);
    }
    entries[at] = entry;
  }
  listEntries.set(drops, entries);
  return entries;
}

/** Whether every entry's words are in the vocabulary, taking in at most `limit` more. */
function coverVocabulary(entries: readonly SearchEntry[], limit: number): boolean {
  let added = 0;
  for (const entry of entries) {
    if (vocabulary.holds(entry)) continue;
    if (added >= limit) return false;
    added += 1;
    vocabulary.add(entry);
  }
  return true;
}

function occursAnywhere(entries: readonly SearchEntry[], word: string): boolean {
  for (const entry of entries) if (entry.text.includes(word)) return true;
  return false;
}

/** A word's Korean stems and, for a long enough word, its near words; null when not ready. */
function alternativesOf(
  word: string,
  entries: readonly SearchEntry[],
  limit: number,
): Alternative[] | null {
  const alternatives = koreanStems(word).map((stem) => ({ word: stem, factor: PARTICLE_FACTOR }));
  if (charCount(word) >= NEAR_MINIMUM) {
    if (!coverVocabulary(entries, limit)) return null;
    for (const near of vocabulary.near(word)) alternatives.push({ word: near, factor: NEAR_FACTOR });
  }
  return alternatives;
}

/**
 * The positions of the entries that contain every include word (or one of its alternatives)
 * and no exclude word. `found` is set for each word seen in some entry on the way.
 */
function keep(
  entries: readonly SearchEntry[],
  query: ParsedQuery,
  alternatives: readonly Alternatives[],
  found: boolean[],
): number[] {
  const { include, exclude } = query;
  const kept: number[] = [];
  scan: for (let at = 0; at < entries.length; at += 1) {
    const text = (entries[at] as SearchEntry).text;
    for (const word of exclude) if (text.includes(word)) continue scan;
    for (let index = 0; index < include.length; index += 1) {
      const standIns = alternatives[index];
      const present = standIns
        ? standIns.some((alternative) => text.includes(alternative.word))
        : text.includes(include[index] as string);
      if (!present) continue scan;
      found[index] = true;
    }
    kept.push(at);
  }
  return kept;
}

const grades = new Float64Array(FIELD_COUNT);
const best = new Float64Array(FIELD_COUNT);

function weighted(fieldGrades: Float64Array): number {
  let score = 0;
  for (let field = 0; field < FIELD_COUNT; field += 1) {
    score += (WEIGHTS[field] as number) * (fieldGrades[field] as number);
  }
  return score;
}

/** A word's score in one drop: the weight of each field times the word's grade there. */
function wordScore(entry: SearchEntry, word: string, standIns: Alternatives): number {
  if (!standIns) {
    if (!gradeFields(entry, word, grades)) return 0;
    const score = weighted(grades);
    // A site name is in the link, so only a word found there can be one.
    const site = (grades[URL_FIELD] as number) > 0 && siteNames(entry).includes(word);
    return site ? score + SITE_BONUS : score;
  }
  best.fill(0);
  for (const { word: standIn, factor } of standIns) {
    if (!gradeFields(entry, standIn, grades)) continue;
    for (let field = 0; field < FIELD_COUNT; field += 1) {
      best[field] = Math.max(best[field] as number, (grades[field] as number) * factor);
    }
  }
  return weighted(best);
}

// Scores are sums of whole weights times grades and factors that are whole fiftieths, so fifty
// times a score is a whole number. Below these bounds a score and a position make one exact key.
const SCALE = 50;
const POSITIONS = 2 ** 20;
const SCORES = 2 ** 32;

/**
 * Best score first, then newest first. A list that is newest first already (as the library's
 * is) is put in order on numbers alone, much faster than by comparing drops.
 */
function ordered(
  drops: readonly Drop[],
  entries: readonly SearchEntry[],
  kept: readonly number[],
  scores: Float64Array,
): Drop[] {
  const count = kept.length;
  let newestFirst = count < POSITIONS;
  for (let at = 1; at < count && newestFirst; at += 1) {
    const later = (entries[kept[at] as number] as SearchEntry).savedMs;
    newestFirst = later <= (entries[kept[at - 1] as number] as SearchEntry).savedMs;
  }
  if (newestFirst && scores.every((score) => score * SCALE < SCORES)) {
    const keys = new Float64Array(count);
    for (let at = 0; at < count; at += 1) {
      keys[at] = (SCORES - Math.round((scores[at] as number) * SCALE)) * POSITIONS + at;
    }
    keys.sort();
    return Array.from(keys, (key) => drops[kept[key % POSITIONS] as number] as Drop);
  }
  const order = Array.from(kept, (_, at) => at);
  const saved = (at: number) => (entries[kept[at] as number] as SearchEntry).savedMs;
  order.sort((a, b) => (scores[b] as number) - (scores[a] as number) || saved(b) - saved(a));
  return order.map((at) => drops[kept[at] as number] as Drop);
}

/**
 * Ranks `drops` for `query`, making at most `limit` entries (or vocabulary additions) on the
 * way; null when that is not enough.
 */
function rankWithin(drops: readonly Drop[], query: string, limit: number): readonly Drop[] | null {
  const parsed = parse(query);
  if (isEmptyQuery(parsed)) return drops;
  const entries = entriesOf(drops, limit);
  if (!entries) return null;
  const { include, phrase } = parsed;
  const found = include.map(() => false);
  let alternatives: Alternatives[] = include.map(() => null);
  let kept = keep(entries, parsed, alternatives, found);
  if (found.includes(false)) {
    // Some word is in no drop that had the words before it. Unless it is in another drop, it is
    // nowhere, and its stems and near words stand in for it.
    alternatives = [];
    for (const [index, word] of include.entries()) {
      if (found[index] || occursAnywhere(entries, word)) alternatives.push(null);
      else {
        const standIns = alternativesOf(word, entries, limit);
        if (!standIns) return null;
        alternatives.push(standIns);
      }
    }
    kept = alternatives.some(Boolean) ? keep(entries, parsed, alternatives, found) : [];
  }

  const scores = new Float64Array(kept.length);
  let matched = 0;
  for (const at of kept) {
    const entry = entries[at] as SearchEntry;
    let score = 0;
    let every = true;
    for (const [index, word] of include.entries()) {
      const wordScored = wordScore(entry, word, alternatives[index] ?? null);
      if (wordScored <= 0) every = false;
      score += wordScored;
    }
    // Every word must match; all kept drops then match the same number of words, and only
    // their scores and ages set them apart.
    if (!every) continue;
    if (phrase) score += phraseWeight(entry, phrase, WEIGHTS);
    scores[matched] = score;
    kept[matched] = at;
    matched += 1;
  }
  kept.length = matched;
  return ordered(drops, entries, kept, scores.subarray(0, matched));
}

let last: { drops: readonly Drop[]; query: string; ranked: readonly Drop[] } | null = null;

function remembered(drops: readonly Drop[], query: string): readonly Drop[] | undefined {
  return last && last.drops === drops && last.query === query ? last.ranked : undefined;
}

function remember(drops: readonly Drop[], query: string, ranked: readonly Drop[]) {
  last = { drops, query, ranked };
  return ranked;
}

/**
 * The drops that match a query, best first: each include word must match (in some field, or
 * through its stand-ins when it occurs nowhere) and no exclude word occur. With exclude words
 * alone, every drop without them, newest first; with no words at all, the list as it is.
 */
export function rank(drops: readonly Drop[], query: string): readonly Drop[] {
  return (
    remembered(drops, query) ??
    remember(drops, query, rankWithin(drops, query, Infinity) as readonly Drop[])
  );
}

/**
 * `rank`, or null when the list first needs more folding or vocabulary than one keystroke
 * should wait for; `prepareSearch` then does that work a slice at a time.
 */
export function tryRank(drops: readonly Drop[], query: string): readonly Drop[] | null {
  const known = remembered(drops, query);
  if (known) return known;
  const ranked = rankWithin(drops, query, INLINE_LIMIT);
  return ranked && remember(drops, query, ranked);
}

/** Forgets the vocabulary and the last ranking (another workspace's drops are coming). */
export function forgetRanking(): void {
  last = null;
  vocabulary.clear();
}
