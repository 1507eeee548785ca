/** Where the service's inside search found a drop. */
export interface InsidePlace {
  dropId: string;
  source: 'title' | 'note' | 'summary' | 'text' | 'file' | 'image_text';
  locator?: Record<string, string | number>;
  snippet: string;
  /** [start, end) character ranges of the snippet. */
  highlights: [number, number][];
  file?: { name: string };
}

/** The last inside-search answer for the list's query. */
export interface Inside {
  query: string;
  ids: string[];
  places: Record<string, InsidePlace>;
}
