import type { Drop } from '../../core/model/drop';
import { nextTask } from '../../core/sync/slices';
import { isEmptyQuery, parse } from './query';
import { Ranking, sameDrops } from './ranking';
import { vocabulary } from './vocabulary';

/** Ranking a keystroke does in its own task before it leaves the rest for later tasks. */
const KEYSTROKE_MS = 16;
/** Ranking done in each later task. */
const SLICE_MS = 8;

/**
 * Search for one consumer of it (the library list, the palette), who asks with every keystroke:
 * the latest query's ranking is kept, and built on by the next.
 */
export interface Searcher {
  /**
   * The drops that match, best first, when that can be had within a keystroke's share of a
   * task; else null, and `prepare` does the rest.
   */
  tryRank(drops: readonly Drop[], query: string): readonly Drop[] | null;
  /**
   * Finishes the ranking of `drops` for `query` a slice per task. True once `tryRank` answers at
   * once; false when a newer query or list took over first.
   */
  prepare(drops: readonly Drop[], query: string): Promise<boolean>;
  /** Folds the drops' fields ahead of the first query, a slice per task. */
  warm(drops: readonly Drop[]): Promise<boolean>;
  /** Forgets what it ranked (the drops are going). */
  forget(): void;
}

export function createSearcher(): Searcher {
  // The ranking asked for last, done or not, and the last one done: the next builds on it.
  let current: Ranking | null = null;
  let done: Ranking | null = null;

  function rankingFor(drops: readonly Drop[], query: string, warm = false): Ranking {
    const asked = current;
    if (asked && asked.query === query && (!warm || asked.hasEntries || asked.warm)) {
      if (sameDrops(asked.drops, drops)) return asked;
    }
    current = new Ranking(drops, query, done, warm);
    return current;
  }

  function ran(ranking: Ranking, deadline: number): boolean {
    if (!ranking.run(deadline)) return false;
    done = ranking;
    return true;
  }

  async function finish(ranking: Ranking): Promise<boolean> {
    while (!ran(ranking, performance.now() + SLICE_MS)) {
      await nextTask();
      if (current !== ranking) return false;
    }
    return current === ranking;
  }

  return {
    tryRank(drops, query) {
      if (isEmptyQuery(parse(query))) return drops;
      const ranking = rankingFor(drops, query);
      return ran(ranking, performance.now() + KEYSTROKE_MS) ? ranking.result : null;
    },
    async prepare(drops, query) {
      const ranking = rankingFor(drops, query);
      // Asked for while a list is worked out: the work goes on in tasks of its own.
      await nextTask();
      return current === ranking && finish(ranking);
    },
    async warm(drops) {
      // A ranking under way makes the entries itself, and is not to be stopped for it.
      if (current && !current.result) return false;
      const ranking = rankingFor(drops, '', true);
      await nextTask();
      return current === ranking && finish(ranking);
    },
    forget() {
      current = null;
      done = null;
    },
  };
}

let lastRank: Ranking | null = null;

/**
 * The drops that match a query, best first, worked out at once: each include word must match
 * (in some field, or through its stand-ins when it occurs nowhere) and no exclude word occur.
 * With exclude words alone, every drop without them, newest first; with no words at all, the
 * list as it is. For short lists; a large list is better ranked through a `Searcher`.
 */
export function rank(drops: readonly Drop[], query: string): readonly Drop[] {
  if (lastRank?.query === query && sameDrops(lastRank.drops, drops) && lastRank.result) {
    return lastRank.result;
  }
  const ranking = new Ranking(drops, query, lastRank);
  ranking.run(Infinity);
  lastRank = ranking;
  return ranking.result as readonly Drop[];
}

/** Empties the vocabulary of near words: another workspace's drops are coming. */
export function forgetVocabulary(): void {
  vocabulary.clear();
  lastRank = null;
}
