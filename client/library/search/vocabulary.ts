import { isWordCode } from './chars';
import { type SearchEntry } from './entries';
import { nearTo } from './near';

/** Only words of at least this many characters enter the vocabulary. */
export const VOCABULARY_MINIMUM = 4;
/** Query words whose near words are kept before the kept ones are let go. */
export const NEAR_CACHE_SIZE = 200;

// The fields whose words make the vocabulary: all but the text and the platform, which are
// the fields after the note and after the URL.
const TEXT_FIELD = 5;
const LAST_FIELD = 7;

/**
 * The words near words are chosen from: every word (a run of letters and digits) of at least four
 * characters in the title, tags, author, summary, note, categories and URL of the drops searched.
 * A drop's words come in the first time a lookup needs them.
 */
export class Vocabulary {
  #words = new Set<string>();
  #near = new Map<string, readonly string[]>();
  // Raised whenever the vocabulary starts again, so that entries know whether their words are in.
  #generation = 1;

  /** Whether the entry's words are in. */
  holds(entry: SearchEntry): boolean {
    return entry.vocabulary === this.#generation;
  }

  /** Takes in the words of an entry not taken in yet. */
  add(entry: SearchEntry): void {
    if (this.holds(entry)) return;
    entry.vocabulary = this.#generation;
    const { text, ends } = entry;
    this.#addWords(text, 0, ends[TEXT_FIELD - 1] as number);
    this.#addWords(text, (ends[TEXT_FIELD] as number) + 1, ends[LAST_FIELD] as number);
  }

  #addWords(text: string, from: number, to: number): void {
    let start = -1;
    let chars = 0;
    for (let at = from; at <= to; at += 1) {
      let code = at < to ? text.charCodeAt(at) : 0;
      let size = 1;
      if (code >= 0xd800 && code <= 0xdbff && at + 1 < to) {
        code = text.codePointAt(at) as number;
        size = 2;
      }
      if (at < to && isWordCode(code)) {
        if (start < 0) start = at;
        chars += 1;
      } else {
        if (chars >= VOCABULARY_MINIMUM) this.#addWord(text.slice(start, at));
        start = -1;
        chars = 0;
      }
      at += size - 1;
    }
  }

  #addWord(word: string): void {
    if (this.#words.has(word)) return;
    this.#words.add(word);
    // Near words found before may now be missing one.
    this.#near.clear();
  }

  /** The words of the vocabulary near to a query word. */
  near(word: string): readonly string[] {
    const cached = this.#near.get(word);
    if (cached) return cached;
    const test = nearTo(word);
    const near: string[] = [];
    for (const known of this.#words) if (test(known)) near.push(known);
    if (this.#near.size >= NEAR_CACHE_SIZE) this.#near.clear();
    this.#near.set(word, near);
    return near;
  }

  /** Starts again empty (another workspace's words have nothing to offer). */
  clear(): void {
    this.#words.clear();
    this.#near.clear();
    this.#generation += 1;
  }
}

/** The one vocabulary of the client: the list and the palette search the same drops. */
export const vocabulary = new Vocabulary();
