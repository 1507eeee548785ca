import type { Drop } from '../../core/model/drop';
import { entryOf, FIELD_COUNT, siteNames, URL_FIELD, WEIGHTS, type SearchEntry } from './entries';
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

/** Whether every drop the new query keeps was kept by the one before. */
function narrows(before: ParsedQuery, now: ParsedQuery): boolean {
  return (
    before.exclude.every((word) => now.exclude.includes(word)) &&
    before.include.every((word) => now.include.some((longer) => longer.includes(word)))
  );
}

type Step = 'entries' | 'keep' | 'nowhere' | 'vocabulary' | 'keepAgain' | 'score' | 'done';

/**
 * The ranking of one list for one query, done in steps that stop at a deadline and go on where
 * they stopped: a keystroke does what fits in its task, and the rest follows a slice per task
 * unless a newer keystroke takes over. It starts from the ranking before it where it can: a
 * query that only adds to the words before it looks only at the drops kept before, and a word
 * that was scored before keeps its scores.
 */
export class Ranking {
  readonly parsed: ParsedQuery;
  /** The ranked drops, once done. */
  result: readonly Drop[] | null = null;
  /** The drops' entries, in list order; whole once `hasEntries`. */
  entries: SearchEntry[];
  hasEntries = false;
  #step: Step = 'entries';
  #at = 0;
  #before: Ranking | null;
  #pool: readonly number[] | null = null;
  #found: boolean[];
  #standIns: StandIns[];
  #unfound: number[] = [];
  #kept: number[] = [];
  #scores = new Float64Array(0);
  #matched = 0;
  /** Per plain word, its score in each kept drop (kept in the order of `#kept`). */
  #wordScores = new Map<string, Float32Array>();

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
    this.hasEntries = same !== null;
    if (same) this.#step = 'keep';
    // Only a ranking of words helps: one of an empty query kept nothing.
    const ranked = same?.result && !isEmptyQuery(same.parsed) ? same : null;
    this.#before = ranked;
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
    this.#before = null;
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
          this.#finish(
            ordered(
              this.drops,
              this.entries,
              this.#kept,
              this.#scores.subarray(0, this.#kept.length),
            ),
          );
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
    for (; this.#at < drops.length; this.#at += 1) {
      entries[this.#at] = entryOf(drops[this.#at] as Drop);
      if ((this.#at & COSTLY) === COSTLY && performance.now() > deadline) {
        this.#at += 1;
        return false;
      }
    }
    return true;
  }

  /** Keeps the drops with every include word (or one of its stand-ins) and no exclude word. */
  #keep(deadline: number): boolean {
    const { include, exclude } = this.parsed;
    const pool = this.#step === 'keepAgain' ? null : this.#pool;
    const count = pool ? pool.length : this.entries.length;
    const found = this.#found;
    const standIns = this.#standIns;
    scan: for (; this.#at < count; this.#at += 1) {
      if ((this.#at & CHEAP) === CHEAP && performance.now() > deadline) return false;
      const position = pool ? (pool[this.#at] as number) : this.#at;
      const text = (this.entries[position] as SearchEntry).text;
      for (const word of exclude) if (text.includes(word)) continue scan;
      for (let index = 0; index < include.length; index += 1) {
        const alternatives = standIns[index];
        const present = alternatives
          ? alternatives.some((alternative) => text.includes(alternative.word))
          : text.includes(include[index] as string);
        if (!present) continue scan;
        found[index] = true;
      }
      this.#kept.push(position);
    }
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
    const words = this.#unfound.map((index) => this.parsed.include[index] as string);
    for (; this.#at < entries.length; this.#at += 1) {
      if ((this.#at & CHEAP) === CHEAP && performance.now() > deadline) return false;
      const text = (entries[this.#at] as SearchEntry).text;
      for (let index = words.length - 1; index >= 0; index -= 1) {
        if (!text.includes(words[index] as string)) continue;
        words.splice(index, 1);
        this.#unfound.splice(index, 1);
      }
      if (words.length === 0) break;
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
    for (; this.#at < entries.length; this.#at += 1) {
      vocabulary.add(entries[this.#at] as SearchEntry);
      if ((this.#at & COSTLY) === COSTLY && performance.now() > deadline) {
        this.#at += 1;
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

  /** Scores the kept drops, taking the scores of words the ranking before had scored. */
  #score(deadline: number): boolean {
    const { include, phrase } = this.parsed;
    const before = this.#before;
    const kept = this.#kept;
    const scores = this.#scores;
    const own = include.map((word, index) => {
      if (this.#standIns[index]) return null;
      let mine = this.#wordScores.get(word);
      if (!mine) {
        mine = new Float32Array(kept.length);
        this.#wordScores.set(word, mine);
      }
      return mine;
    });
    const earlier = include.map((word) => (before ? before.#wordScores.get(word) : null) ?? null);
    const earlierKept = before ? before.#kept : [];
    // Both lists of kept drops run in list order: one pointer walks the earlier one alongside.
    let cursor = earlierKept.length === 0 ? 0 : this.#cursor(earlierKept, kept[this.#at] ?? 0);
    for (; this.#at < kept.length; this.#at += 1) {
      if ((this.#at & COSTLY) === COSTLY && performance.now() > deadline) return false;
      const position = kept[this.#at] as number;
      while (cursor < earlierKept.length && (earlierKept[cursor] as number) < position) cursor += 1;
      const scoredBefore = earlierKept[cursor] === position;
      const entry = this.entries[position] as SearchEntry;
      let score = 0;
      let every = true;
      for (let index = 0; index < include.length; index += 1) {
        const known = scoredBefore && !this.#standIns[index] ? earlier[index] : null;
        const value = known
          ? (known[cursor] as number)
          : wordScore(entry, include[index] as string, this.#standIns[index] ?? null);
        const mine = own[index];
        if (mine) mine[this.#matched] = value;
        if (value <= 0) every = false;
        score += value;
      }
      // Every word must match; all kept drops then match the same number of words, and only
      // their scores and ages set them apart.
      if (!every) continue;
      if (phrase) score += phraseWeight(entry, phrase, WEIGHTS);
      scores[this.#matched] = score;
      kept[this.#matched] = position;
      this.#matched += 1;
    }
    kept.length = this.#matched;
    return true;
  }

  /** Where in `list` (ascending) the first position at or after `position` is. */
  #cursor(list: readonly number[], position: number): number {
    let low = 0;
    let high = list.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if ((list[middle] as number) < position) low = middle + 1;
      else high = middle;
    }
    return low;
  }
}
