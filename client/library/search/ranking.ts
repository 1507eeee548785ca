import type { Drop } from '../../core/model/drop';
import { entryOf, siteNames, type SearchEntry } from './entries';
import { gradeFields, phraseWeight } from './grade';
import { charCount, isEmptyQuery, parse, type ParsedQuery } from './query';
import {
  FIELD_COUNT,
  NEAR_FACTOR,
  NEAR_MINIMUM,
  PARTICLE_FACTOR,
  SITE_BONUS,
  URL_FIELD,
  WEIGHTS,
} from './scoring';
import { SINGLE_SCALE, SYMBOLS, symbolOf } from './singles';
import { koreanStems } from './stems';
import { vocabulary } from './vocabulary';

interface Alternative {
  word: string;
  factor: number;
}
/** What stands in for a word that occurs nowhere; null for a word that stands for itself. */
type StandIns = readonly Alternative[] | null;

/** Whether two lists hold the same drops in the same order (lists are replaced, not changed). */
export function sameDrops(a: readonly Drop[], b: readonly Drop[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let at = 0; at < a.length; at += 1) if (a[at] !== b[at]) return false;
  return true;
}

// How many items pass between two looks at the clock, per kind of step.
const CHEAP = 1023;
const COSTLY = 127;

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
function wordScore(entry: SearchEntry, word: string, standIns: StandIns): number {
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

function hasAny(text: string, standIns: readonly Alternative[]): boolean {
  for (const { word } of standIns) if (text.includes(word)) return true;
  return false;
}

/**
 * Whether a drop's text has every include word (or one of its stand-ins) and no exclude word;
 * each word it has is marked in `found`.
 */
function passes(
  text: string,
  query: ParsedQuery,
  standIns: readonly StandIns[],
  found: boolean[],
): boolean {
  for (const word of query.exclude) if (text.includes(word)) return false;
  const { include } = query;
  for (let index = 0; index < include.length; index += 1) {
    const alternatives = standIns[index];
    if (alternatives ? !hasAny(text, alternatives) : !text.includes(include[index] as string)) {
      return false;
    }
    found[index] = true;
  }
  return true;
}

/**
 * A drop's score for the query, or -1 when a word does not match it (every word must; all kept
 * drops then match the same number of words, and only their scores and ages set them apart).
 * `symbols` holds, per word, its place in the table of single scores, or -1.
 */
function dropScore(
  entries: readonly SearchEntry[],
  singles: Uint16Array,
  position: number,
  query: ParsedQuery,
  symbols: readonly number[],
  standIns: readonly StandIns[],
): number {
  const { include, phrase } = query;
  let score = 0;
  let entry: SearchEntry | undefined;
  for (let index = 0; index < include.length; index += 1) {
    const symbol = symbols[index] as number;
    // A letter or digit is looked up; only other words need the drop's text.
    const value =
      symbol >= 0
        ? (singles[position * SYMBOLS + symbol] as number) / SINGLE_SCALE
        : wordScore(
            (entry ??= entries[position] as SearchEntry),
            include[index] as string,
            standIns[index] ?? null,
          );
    if (value <= 0) return -1;
    score += value;
  }
  return phrase ? score + phraseWeight(entries[position] as SearchEntry, phrase, WEIGHTS) : score;
}

// Scores are sums of whole weights times grades and factors that are whole fiftieths, so fifty
// times a score is a whole number, and a small one: such numbers are put in order by counting.
const SCALE = 50;
const MOST_BUCKETS = 1 << 20;

/**
 * The order of the kept drops, best score first and newest first among equals, as positions in
 * `kept`; null unless the kept drops are newest first already (as the library's list is), when
 * a stable count of the scores is the whole sort.
 */
function countedOrder(saved: Float64Array, kept: readonly number[], scores: Float64Array) {
  const count = kept.length;
  const values = new Int32Array(count);
  let top = 0;
  let previous = Infinity;
  for (let at = 0; at < count; at += 1) {
    const time = saved[kept[at] as number] as number;
    if (time > previous) return null;
    previous = time;
    const value = Math.round((scores[at] as number) * SCALE);
    values[at] = value;
    if (value > top) top = value;
  }
  if (top >= MOST_BUCKETS) return null;
  // Where each score's drops begin, the best score first.
  const starts = new Int32Array(top + 2);
  for (let at = 0; at < count; at += 1) {
    const bucket = top - (values[at] as number) + 1;
    starts[bucket] = (starts[bucket] as number) + 1;
  }
  for (let bucket = 1; bucket <= top + 1; bucket += 1) {
    starts[bucket] = (starts[bucket] as number) + (starts[bucket - 1] as number);
  }
  const order = new Int32Array(count);
  for (let at = 0; at < count; at += 1) {
    const bucket = top - (values[at] as number);
    order[starts[bucket] as number] = at;
    starts[bucket] = (starts[bucket] as number) + 1;
  }
  return order;
}

/** The kept drops, best score first, then newest first, with their scores. */
function ordered(
  drops: readonly Drop[],
  saved: Float64Array,
  kept: readonly number[],
  scores: Float64Array,
): { result: Drop[]; scores: Float64Array } {
  const count = kept.length;
  let order: ArrayLike<number> | null = countedOrder(saved, kept, scores);
  if (!order) {
    const time = (at: number) => saved[kept[at] as number] as number;
    order = Array.from(kept, (_, at) => at).sort(
      (a, b) => (scores[b] as number) - (scores[a] as number) || time(b) - time(a),
    );
  }
  const result = new Array<Drop>(count);
  const resultScores = new Float64Array(count);
  for (let at = 0; at < count; at += 1) {
    const from = order[at] as number;
    result[at] = drops[kept[from] as number] as Drop;
    resultScores[at] = scores[from] as number;
  }
  return { result, scores: resultScores };
}

/** Whether every drop the new query keeps was kept by the one before. */
function narrows(before: ParsedQuery, now: ParsedQuery): boolean {
  return (
    before.exclude.every((word) => now.exclude.includes(word)) &&
    before.include.every((word) => now.include.some((longer) => longer.includes(word)))
  );
}

/**
 * What ranking reads of every drop of a list, kept side by side rather than drop by drop, so
 * that a walk over 100,000 drops reads memory in order.
 */
interface Columns {
  /** `savedAt` of each drop, in milliseconds. */
  saved: Float64Array;
  /** The table of single scores of each drop, one after the other. */
  singles: Uint16Array;
}

type Step = 'entries' | 'keep' | 'nowhere' | 'vocabulary' | 'keepAgain' | 'score' | 'done';

/**
 * The ranking of one list for one query, done in steps that stop at a deadline and go on where
 * they stopped: a keystroke does what fits in its task, and the rest follows a slice per task
 * unless a newer keystroke takes over. It starts from the ranking before it where it can: the
 * same list keeps its entries, and a query that only adds to the words before it looks only at
 * the drops kept before.
 */
export class Ranking {
  readonly parsed: ParsedQuery;
  /** The ranked drops, once done. */
  result: readonly Drop[] | null = null;
  /** The score of each ranked drop. */
  scores: Float64Array = new Float64Array(0);
  /** The drops' entries, in list order; whole once `hasEntries`. */
  entries: SearchEntry[];
  columns: Columns;
  hasEntries = false;
  #step: Step = 'entries';
  #at = 0;
  #pool: readonly number[] | null = null;
  #found: boolean[];
  #standIns: StandIns[];
  #unfound: number[] = [];
  #kept: number[] = [];
  #scores = new Float64Array(0);
  #matched = 0;

  constructor(
    readonly drops: readonly Drop[],
    readonly query: string,
    before: Ranking | null,
    /** Whether entries are wanted even for a query that needs none. */
    readonly warm = false,
  ) {
    this.parsed = parse(query);
    this.#found = this.parsed.include.map(() => false);
    this.#standIns = this.parsed.include.map(() => null);
    const same = before?.hasEntries && sameDrops(before.drops, drops) ? before : null;
    this.entries = same ? same.entries : new Array<SearchEntry>(drops.length);
    this.columns = same
      ? same.columns
      : {
          saved: new Float64Array(drops.length),
          singles: new Uint16Array(drops.length * SYMBOLS),
        };
    this.hasEntries = same !== null;
    if (same) this.#step = 'keep';
    // Only a ranking of words helps: one of an empty query kept nothing.
    const ranked = same?.result && !isEmptyQuery(same.parsed) ? same : null;
    if (ranked && ranked.#usedNoStandIns() && narrows(ranked.parsed, this.parsed)) {
      this.#pool = ranked.#kept;
    }
    if (isEmptyQuery(this.parsed) && (!warm || this.hasEntries)) this.#finish(drops);
  }

  #usedNoStandIns(): boolean {
    return this.#standIns.every((standIns) => standIns === null);
  }

  #finish(result: readonly Drop[]): void {
    this.result = result;
    this.#step = 'done';
    this.#pool = null;
  }

  /** Works until `deadline` (a `performance.now()` time); answers whether the ranking is done. */
  run(deadline: number): boolean {
    for (;;) {
      switch (this.#step) {
        case 'done':
          return true;
        case 'entries':
          if (!this.#makeEntries(deadline)) return false;
          this.hasEntries = true;
          if (isEmptyQuery(this.parsed)) this.#finish(this.drops);
          else this.#next('keep');
          break;
        case 'keep':
        case 'keepAgain':
          if (!this.#keep(deadline)) return false;
          this.#afterKeeping();
          break;
        case 'nowhere':
          if (!this.#findNowhere(deadline)) return false;
          this.#next('vocabulary');
          break;
        case 'vocabulary':
          if (!this.#coverVocabulary(deadline)) return false;
          this.#chooseStandIns();
          break;
        case 'score':
          if (!this.#score(deadline)) return false;
          {
            const { result, scores } = ordered(
              this.drops,
              this.columns.saved,
              this.#kept,
              this.#scores,
            );
            this.scores = scores;
            this.#finish(result);
          }
          break;
      }
    }
  }

  #next(step: Step): void {
    this.#step = step;
    this.#at = 0;
  }

  #makeEntries(deadline: number): boolean {
    const { drops, entries } = this;
    const { saved, singles } = this.columns;
    for (let at = this.#at; at < drops.length; at += 1) {
      const entry = entryOf(drops[at] as Drop);
      entries[at] = entry;
      saved[at] = entry.savedMs;
      singles.set(entry.singles, at * SYMBOLS);
      if ((at & COSTLY) === COSTLY && performance.now() > deadline) {
        this.#at = at + 1;
        return false;
      }
    }
    return true;
  }

  /** Keeps the drops with every include word (or one of its stand-ins) and no exclude word. */
  #keep(deadline: number): boolean {
    const pool = this.#step === 'keepAgain' ? null : this.#pool;
    const count = pool ? pool.length : this.entries.length;
    const { entries, parsed } = this;
    const found = this.#found;
    const standIns = this.#standIns;
    const kept = this.#kept;
    // A lone letter or digit (the first keystroke of most searches) is in a drop when it scores.
    const lone = parsed.include.length === 1 && parsed.exclude.length === 0 && !standIns[0];
    const symbol = lone ? symbolOf(parsed.include[0] as string) : -1;
    const { singles } = this.columns;
    const start = this.#at;
    for (let at = start; at < count; at += 1) {
      // Each slice goes at least one drop on, however late it starts.
      if (at > start && (at & CHEAP) === CHEAP && performance.now() > deadline) {
        this.#at = at;
        return false;
      }
      const position = pool ? (pool[at] as number) : at;
      const present =
        symbol >= 0
          ? (singles[position * SYMBOLS + symbol] as number) > 0
          : passes((entries[position] as SearchEntry).text, parsed, standIns, found);
      if (present) kept.push(position);
    }
    if (symbol >= 0 && kept.length > 0) found[0] = true;
    return true;
  }

  #afterKeeping(): void {
    if (this.#step === 'keep' && this.#found.includes(false)) {
      // Some word is in no drop that had the words before it. Unless it is in another drop, it
      // is nowhere, and its stems and near words stand in for it.
      this.#unfound = this.#found.flatMap((found, index) => (found ? [] : [index]));
      // The first word was looked for in every drop when none was left out before it: not found,
      // it is nowhere, and no second look is needed.
      const looked = this.#pool === null && this.parsed.exclude.length === 0;
      this.#next(looked && this.#unfound.every((index) => index === 0) ? 'vocabulary' : 'nowhere');
      return;
    }
    this.#scores = new Float64Array(this.#kept.length);
    this.#next('score');
  }

  /** Leaves in `#unfound` the words that occur in no drop at all. */
  #findNowhere(deadline: number): boolean {
    const { entries } = this;
    const unfound = this.#unfound;
    const words = unfound.map((index) => this.parsed.include[index] as string);
    const start = this.#at;
    for (let at = start; at < entries.length && words.length > 0; at += 1) {
      if (at > start && (at & CHEAP) === CHEAP && performance.now() > deadline) {
        this.#at = at;
        return false;
      }
      const text = (entries[at] as SearchEntry).text;
      for (let index = words.length - 1; index >= 0; index -= 1) {
        if (!text.includes(words[index] as string)) continue;
        words.splice(index, 1);
        unfound.splice(index, 1);
      }
    }
    return true;
  }

  #needsNearWords(): boolean {
    return this.#unfound.some(
      (index) => charCount(this.parsed.include[index] as string) >= NEAR_MINIMUM,
    );
  }

  /** Takes the words of every drop into the vocabulary, when a word needs near words. */
  #coverVocabulary(deadline: number): boolean {
    if (!this.#needsNearWords()) return true;
    const { entries } = this;
    for (let at = this.#at; at < entries.length; at += 1) {
      vocabulary.add(entries[at] as SearchEntry);
      if ((at & COSTLY) === COSTLY && performance.now() > deadline) {
        this.#at = at + 1;
        return false;
      }
    }
    return true;
  }

  #chooseStandIns(): void {
    for (const index of this.#unfound) {
      const word = this.parsed.include[index] as string;
      const standIns = koreanStems(word).map((stem) => ({ word: stem, factor: PARTICLE_FACTOR }));
      if (charCount(word) >= NEAR_MINIMUM) {
        for (const near of vocabulary.near(word))
          standIns.push({ word: near, factor: NEAR_FACTOR });
      }
      this.#standIns[index] = standIns;
    }
    this.#kept = [];
    // A word found somewhere, though never with the others, stands for itself: nothing matches.
    if (this.#unfound.length === 0) this.#afterKeeping();
    else this.#next('keepAgain');
  }

  /** Scores the kept drops; those a word does not match after all are let go. */
  #score(deadline: number): boolean {
    const { entries, parsed } = this;
    const { singles } = this.columns;
    const kept = this.#kept;
    const scores = this.#scores;
    const standIns = this.#standIns;
    const symbols = parsed.include.map((word, index) => (standIns[index] ? -1 : symbolOf(word)));
    let matched = this.#matched;
    const start = this.#at;
    for (let at = start; at < kept.length; at += 1) {
      if (at > start && (at & COSTLY) === COSTLY && performance.now() > deadline) {
        this.#at = at;
        this.#matched = matched;
        return false;
      }
      const position = kept[at] as number;
      const score = dropScore(entries, singles, position, parsed, symbols, standIns);
      if (score < 0) continue;
      scores[matched] = score;
      kept[matched] = position;
      matched += 1;
    }
    kept.length = matched;
    return true;
  }
}
