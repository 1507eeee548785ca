import { useEffect } from 'react';
import type { Library } from '../store/createLibrary';
import { insideOf, type Inside } from '../derive/inside';
import { insideSearch, type InsideAnswer } from '../search';

function sameInside(stored: Inside | null, query: string, next: Omit<Inside, 'query'>): boolean {
  if (!stored || stored.query !== query || stored.ids.length !== next.ids.length) return false;
  return next.ids.every(
    (id, at) =>
      stored.ids[at] === id &&
      JSON.stringify(stored.places[id]) === JSON.stringify(next.places[id]),
  );
}

/**
 * Looks inside the drops for the list's query and keeps each answer in the store's `inside`, so
 * the list shows the inside search's finds after its own: once the answer is no longer pending,
 * or as soon as it has hits, unless the same answer is kept already.
 */
export function useListInside(library: Library): void {
  useEffect(() => {
    const idle = () => undefined;
    let stop: () => void = idle;
    let asked: string | null = null;
    const keep = (answer: InsideAnswer) => {
      if (answer.pending && answer.results.length === 0) return;
      const next = insideOf(answer.results);
      if (sameInside(library.store.getState().inside, answer.query, next)) return;
      library.setInside(answer.query, next);
    };
    const follow = () => {
      const query = library.store.getState().query.trim();
      if (query === asked) return;
      asked = query;
      stop();
      stop = query ? insideSearch(query, keep) : idle;
    };
    follow();
    const unsubscribe = library.store.subscribe(follow);
    return () => {
      unsubscribe();
      stop();
    };
  }, [library]);
}
