import { z } from './zod';

export const SEARCH_SOURCES = ['title', 'note', 'summary', 'text', 'file', 'image_text'] as const;

/** One place the service's inside search found a drop. */
export const searchHitSchema = z.object({
  dropId: z.string().min(1),
  source: z.enum(SEARCH_SOURCES),
  /** Where in the source: a member of an archive, seconds into a recording, a page, a slide… */
  locator: z.record(z.string(), z.union([z.string(), z.number(), z.boolean()])).optional(),
  snippet: z.string(),
  /** [start, end) character ranges of the snippet. */
  highlights: z.array(z.tuple([z.number().int(), z.number().int()])),
  file: z.object({ name: z.string() }).optional(),
});

export type SearchHit = z.infer<typeof searchHitSchema>;

/** One line of the streamed answer; hits that do not read as hits are passed over. */
const searchLineSchema = z.object({
  results: z.array(z.unknown()),
  phase: z.string().optional(),
  partial: z.boolean().optional(),
});

export interface SearchLine {
  results: SearchHit[];
  phase: string | null;
  partial: boolean;
}

/** A line of the answer read as one, or null when it is something else. */
export function readSearchLine(value: unknown): SearchLine | null {
  const line = searchLineSchema.safeParse(value);
  if (!line.success) return null;
  const results = line.data.results.flatMap((hit) => {
    const read = searchHitSchema.safeParse(hit);
    return read.success ? [read.data] : [];
  });
  return { results, phase: line.data.phase ?? null, partial: line.data.partial ?? false };
}
