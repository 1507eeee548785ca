import { TesselApiError } from '../../core/api/errors';
import { jsonLines } from '../../core/api/jsonLines';
import type { SearchMode } from '../../core/api/search';
import { workspaceTag } from '../../core/api/workspaceTag';
import { readSearchLine, type SearchHit } from '../../core/model/searchHit';
import { charCount } from './query';

/** What the inside search has found for a query so far. */
export interface InsideAnswer {
  /** The query as sent: trimmed. */
  query: string;
  results: readonly SearchHit[];
  /** More may come: the hybrid answer has not ended, and the wait is not over. */
  pending: boolean;
  /** The results shown come from a line the service marked as partial. */
  partial: boolean;
}

/** The service client's streamed search, which is all the inside search needs of it. */
export interface InsideService {
  search(q: string, mode: SearchMode, signal: AbortSignal): Promise<Response>;
}

/** The keyword request waits this long for the typing to settle. */
export const KEYWORD_AFTER_MS = 150;
export const HYBRID_AFTER_MS = 700;
/** The search stops being pending this long after the query, whatever is still on its way. */
export const GIVE_UP_AFTER_MS = 5700;
export const CACHE_MS = 60_000;
export const CACHE_ENTRIES = 30;
const SHORTEST_QUERY = 2;

// Shared by every consumer (the list, the palette): one signed-in client, one session.
let service: InsideService | null = null;
// The service said it has no inside search: nobody asks again until the client restarts.
let switchedOff = false;
// Final answers by workspace and query, oldest first.
const cache = new Map<string, { answer: InsideAnswer; at: number }>();

/** Names the signed-in user's service client (null once signed out). */
export function setInsideService(next: InsideService | null): void {
  service = next;
}

/** Forgets every kept answer and the service's refusal; for tests. */
export function resetInsideSearch(): void {
  switchedOff = false;
  cache.clear();
}

function cached(key: string): InsideAnswer | null {
  const entry = cache.get(key);
  if (!entry) return null;
  if (Date.now() - entry.at < CACHE_MS) return entry.answer;
  cache.delete(key);
  return null;
}

function keep(key: string, answer: InsideAnswer): void {
  cache.delete(key);
  cache.set(key, { answer, at: Date.now() });
  while (cache.size > CACHE_ENTRIES) cache.delete(cache.keys().next().value as string);
}

const isNotFound = (error: unknown) => error instanceof TesselApiError && error.status === 404;

/**
 * Asks the service to look inside the drops' full text, files and images for `query`, and tells
 * `listen` each answer as it grows: at once (empty and pending, or a kept final answer), then as
 * lines stream in. The keyword request goes out after 150 ms and the hybrid one after 700 ms,
 * under one abort; keyword lines count until the first hybrid line, and the search is pending
 * until the hybrid answer ends or 5.7 s have passed. Answers the function that stops it, which
 * aborts whatever is on its way and hears nothing more.
 */
export function insideSearch(query: string, listen: (answer: InsideAnswer) => void): () => void {
  const q = query.trim();
  const client = service;
  if (charCount(q) < SHORTEST_QUERY || !client || switchedOff) {
    listen({ query: q, results: [], pending: false, partial: false });
    return () => undefined;
  }
  const key = `${workspaceTag()?.id ?? ''}\n${q}`;
  const known = cached(key);
  if (known) {
    listen(known);
    return () => undefined;
  }

  const controller = new AbortController();
  let answer: InsideAnswer = { query: q, results: [], pending: true, partial: false };
  let hybridHeard = false;
  let hybridSent = false;
  const show = (change: Partial<InsideAnswer>) => {
    if (controller.signal.aborted) return;
    answer = { ...answer, ...change };
    listen(answer);
  };
  const timers: ReturnType<typeof setTimeout>[] = [];
  const settle = () => {
    for (const timer of timers) clearTimeout(timer);
    if (answer.pending) show({ pending: false });
  };

  async function ask(mode: SearchMode): Promise<void> {
    if (mode === 'hybrid') hybridSent = true;
    try {
      const response = await (client as InsideService).search(q, mode, controller.signal);
      if (!response.body) throw new TesselApiError('internal', response.status);
      for await (const value of jsonLines(response.body)) {
        if (controller.signal.aborted) return;
        const line = readSearchLine(value);
        if (!line) break;
        if (mode === 'keyword') {
          if (!hybridHeard) show({ results: line.results, partial: line.partial });
          continue;
        }
        hybridHeard = true;
        show({ results: line.results, partial: line.partial });
        if (line.phase === 'final') {
          keep(key, { query: q, results: line.results, pending: false, partial: line.partial });
          break;
        }
      }
    } catch (error) {
      if (controller.signal.aborted) return;
      if (isNotFound(error)) {
        switchedOff = true;
        // Nothing more will be asked: unless the hybrid request is out, nothing is awaited.
        if (!hybridSent) settle();
      }
      // A failed keyword request leaves the hybrid one to answer; the local results stand.
      if (mode === 'keyword') return;
    }
    if (mode === 'hybrid') settle();
  }

  // Switched off meanwhile (by another search's request): nothing is asked or awaited.
  const askWhenDue = (mode: SearchMode) => () => (switchedOff ? settle() : void ask(mode));
  listen(answer);
  timers.push(
    setTimeout(askWhenDue('keyword'), KEYWORD_AFTER_MS),
    setTimeout(askWhenDue('hybrid'), HYBRID_AFTER_MS),
    setTimeout(settle, GIVE_UP_AFTER_MS),
  );
  return () => {
    for (const timer of timers) clearTimeout(timer);
    controller.abort();
  };
}
