import { useEffect, useState } from 'react';
import { insideSearch, type InsideAnswer } from '../search';

/** The inside search's answer for the query as it grows; a new query stops the one before. */
export function useInsideAnswer(query: string): InsideAnswer | null {
  const [answer, setAnswer] = useState<InsideAnswer | null>(null);
  useEffect(() => insideSearch(query, setAnswer), [query]);
  // Until the new query's first answer, the last one belongs to other words.
  return answer?.query === query.trim() ? answer : null;
}
