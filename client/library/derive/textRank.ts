import type { Drop } from '../../core/model/drop';
import { weakMapMemoize } from 'reselect';

/** Orders the drops that match a query, best first; drops that do not match are left out. */
export type TextRanker = (drops: readonly Drop[], query: string) => Drop[];

export function fold(text: string): string {
  return text.normalize('NFD').replace(/\p{M}/gu, '').normalize('NFC').toLowerCase();
}

const FIELDS: readonly [number, (drop: Drop) => string][] = [
  [12, (drop) => drop.title ?? ''],
  [9, (drop) => drop.tags.join('\n')],
  [7, (drop) => [drop.author?.name, drop.author?.handle].filter(Boolean).join('\n')],
  [5, (drop) => drop.summary ?? ''],
  [4, (drop) => drop.note ?? ''],
  [3, (drop) => drop.text ?? ''],
  [3, (drop) => drop.categories.join('\n')],
  [2, (drop) => [drop.url, drop.originalUrl].filter(Boolean).join('\n')],
  [1, (drop) => drop.platform],
];

const foldedFields = weakMapMemoize((drop: Drop) => FIELDS.map(([, read]) => fold(read(drop))));

function words(query: string): { include: string[]; exclude: string[] } {
  const include: string[] = [];
  const exclude: string[] = [];
  for (const piece of fold(query).split(/\s+/)) {
    if (piece.length > 1 && piece.startsWith('-')) {
      const word = piece.slice(1).replace(/^[#@]+/, '');
      if (word) exclude.push(word);
    } else {
      const word = piece.replace(/^[#@]+/, '');
      if (word) include.push(word);
    }
  }
  return { include, exclude };
}

/**
 * The plain word search: every word must occur in some field and no excluded word in any; the
 * score adds the weights of the fields each word occurs in. Ties go to the newer drop.
 */
export const rankByWords: TextRanker = (drops, query) => {
  const { include, exclude } = words(query);
  if (include.length === 0 && exclude.length === 0) return [...drops];
  const scored: { drop: Drop; score: number }[] = [];
  for (const drop of drops) {
    const fields = foldedFields(drop);
    if (exclude.some((word) => fields.some((field) => field.includes(word)))) continue;
    let score = 0;
    const matched = include.every((word) => {
      let found = 0;
      fields.forEach((field, index) => {
        if (field.includes(word)) found += FIELDS[index]?.[0] ?? 0;
      });
      score += found;
      return found > 0;
    });
    if (matched) scored.push({ drop, score });
  }
  scored.sort(
    (a, b) =>
      b.score - a.score ||
      (a.drop.savedAt > b.drop.savedAt ? -1 : a.drop.savedAt < b.drop.savedAt ? 1 : 0),
  );
  return scored.map((entry) => entry.drop);
};
