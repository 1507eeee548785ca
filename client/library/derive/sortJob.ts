import type { Drop } from '../../core/model/drop';
import { isNewestFirst } from '../../core/model/dropOrder';
import type { Category } from '../../core/model/library';
import type { SortColumn } from './sort';

/** What a drop is sorted by in one column: its text, and that text's key where it has one. */
export interface SortText {
  text: string;
  /** Compared as a plain string; null when the text is compared with the collator. */
  key: string | null;
}

export interface SortJobInput {
  drops: readonly Drop[];
  column: SortColumn;
  direction: 'asc' | 'desc';
  categories: readonly Category[];
  collator: Intl.Collator;
  /** A drop's text in the column (`saved` compares the ISO times as they are). */
  text(drop: Drop): SortText;
}

/** Runs already in order before the first merge, each sorted by insertion. */
const RUN = 16;
/** Steps taken between two looks at the clock. */
const STEPS_PER_LOOK = 1024;

function byIdAscending(a: Drop, b: Drop): number {
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

/** Newer first, then the smaller id: how equal keys are ordered in every column. */
export function bySavedDesc(a: Drop, b: Drop): number {
  return a.savedAt > b.savedAt ? -1 : a.savedAt < b.savedAt ? 1 : byIdAscending(a, b);
}

/**
 * The drops of a newest-first list, oldest first: reversed, with each run of equal times put
 * back in id order.
 */
function oldestFirst(drops: readonly Drop[]): Drop[] {
  const list = [...drops].reverse();
  for (let start = 0; start < list.length;) {
    let end = start + 1;
    while (end < list.length && (list[end] as Drop).savedAt === (list[start] as Drop).savedAt) {
      end += 1;
    }
    if (end - start > 1) list.splice(start, end - start, ...list.slice(start, end).reverse());
    start = end;
  }
  return list;
}

/**
 * A sort of a whole list that can stop at a deadline and go on later: the texts' keys first,
 * then a merge sort over the drops' positions. Equal keys go to the newer drop, then to the
 * smaller id; empty texts go last in both directions.
 */
export class SortJob {
  result: readonly Drop[] | null = null;
  readonly input: SortJobInput;
  private readonly newestFirst: boolean;
  private texts: string[] = [];
  private keys: (string | null)[] = [];
  private at = 0;
  private order: Int32Array;
  private spare: Int32Array;
  private runAt = 0;
  private width = RUN;
  private pair = 0;
  private left = 0;
  private right = 0;
  private out = 0;

  constructor(input: SortJobInput) {
    this.input = input;
    const { drops, column, direction } = input;
    // Lists come newest first from the service, and loading notes it as it walks them. The
    // sort keeps the order of equal keys, so in such a list the earlier of two is the newer.
    this.newestFirst = isNewestFirst(drops);
    if (column === 'saved' && this.newestFirst) {
      this.result = direction === 'desc' ? drops : oldestFirst(drops);
    }
    this.order = new Int32Array(this.result ? 0 : drops.length);
    this.spare = new Int32Array(this.order.length);
  }

  /** Sorts until `deadline` (performance.now()); true once the result is there. */
  run(deadline: number): boolean {
    if (this.result) return true;
    const { drops } = this.input;
    const count = drops.length;
    let steps = 0;
    // `weight`: about how many comparisons the step made.
    const late = (weight = 1) => {
      steps += weight;
      if (steps < STEPS_PER_LOOK) return false;
      steps = 0;
      return performance.now() >= deadline;
    };
    // The texts and their keys.
    for (; this.at < count; this.at += 1) {
      const { text, key } = this.input.text(drops[this.at] as Drop);
      this.texts.push(text);
      this.keys.push(key);
      this.order[this.at] = this.at;
      if (late()) {
        this.at += 1;
        return false;
      }
    }
    // Short runs in order, then merges of runs twice as long each pass.
    while (this.runAt < count) {
      this.insertionSort(this.runAt);
      this.runAt += RUN;
      if (late(RUN * 4)) return false;
    }
    while (this.width < count) {
      for (; this.pair < count; this.pair += 2 * this.width) {
        if (!this.merge(late)) return false;
      }
      [this.order, this.spare] = [this.spare, this.order];
      this.width *= 2;
      this.pair = 0;
      this.out = 0;
    }
    this.result = Array.from(this.order, (position) => drops[position] as Drop);
    // Only the result is kept with the list.
    this.texts = [];
    this.keys = [];
    this.order = this.spare = new Int32Array(0);
    return true;
  }

  private compare(a: number, b: number): number {
    const textA = this.texts[a] as string;
    const textB = this.texts[b] as string;
    if (textA === '' || textB === '') {
      if (textA !== textB) return textA === '' ? 1 : -1;
    } else {
      const keyA = this.keys[a] ?? null;
      const keyB = this.keys[b] ?? null;
      const order =
        keyA !== null && keyB !== null
          ? keyA < keyB
            ? -1
            : keyA > keyB
              ? 1
              : 0
          : this.input.collator.compare(textA, textB);
      if (order !== 0) return this.input.direction === 'asc' ? order : -order;
    }
    if (this.newestFirst) return a - b;
    const { drops } = this.input;
    return bySavedDesc(drops[a] as Drop, drops[b] as Drop);
  }

  private insertionSort(start: number): void {
    const order = this.order;
    const end = Math.min(start + RUN, order.length);
    for (let at = start + 1; at < end; at += 1) {
      const value = order[at] as number;
      let to = at;
      while (to > start && this.compare(order[to - 1] as number, value) > 0) {
        order[to] = order[to - 1] as number;
        to -= 1;
      }
      order[to] = value;
    }
  }

  /** Merges the pair of runs starting at `pair` into the spare array; false when it is late. */
  private merge(late: () => boolean): boolean {
    const source = this.order;
    const target = this.spare;
    const middle = Math.min(this.pair + this.width, source.length);
    const end = Math.min(this.pair + 2 * this.width, source.length);
    if (this.out <= this.pair) {
      this.left = this.pair;
      this.right = middle;
      this.out = this.pair;
    }
    while (this.out < end) {
      const left = source[this.left] as number;
      const right = source[this.right] as number;
      const takeLeft = this.right >= end || (this.left < middle && this.compare(left, right) <= 0);
      if (takeLeft) {
        target[this.out] = left;
        this.left += 1;
      } else {
        target[this.out] = right;
        this.right += 1;
      }
      this.out += 1;
      if (late()) return false;
    }
    return true;
  }
}
