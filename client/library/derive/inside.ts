import type { SearchHit } from '../../core/model/searchHit';

/** Where the service's inside search found a drop. */
export type InsidePlace = SearchHit;

/** The last inside-search answer for the list's query. */
export interface Inside {
  query: string;
  ids: string[];
  places: Record<string, InsidePlace>;
}

/** An inside-search answer as the list keeps it: the drops in the service's order, a place each. */
export function insideOf(results: readonly SearchHit[]): Omit<Inside, 'query'> {
  const places: Record<string, InsidePlace> = {};
  const ids: string[] = [];
  for (const hit of results) {
    if (Object.hasOwn(places, hit.dropId)) continue;
    places[hit.dropId] = hit;
    ids.push(hit.dropId);
  }
  return { ids, places };
}
