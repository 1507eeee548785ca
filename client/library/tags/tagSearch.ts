export type TagOrder = 'mostUsed' | 'aToZ';

/** The words of a tag search: split at blanks and hyphens, without `#`, lower-cased. */
export function tagQueryWords(query: string): string[] {
  return query
    .toLowerCase()
    .split(/[\s-]+/)
    .map((word) => word.replace(/^#+/, ''))
    .filter(Boolean);
}

/** Tags containing every word of the query, in the chosen order. */
export function searchTags(
  tags: readonly [string, number][],
  query: string,
  order: TagOrder,
): [string, number][] {
  const words = tagQueryWords(query);
  const kept = words.length
    ? tags.filter(([tag]) => words.every((word) => tag.includes(word)))
    : [...tags];
  const byName = (a: [string, number], b: [string, number]) =>
    a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0;
  return kept.sort(order === 'aToZ' ? byName : (a, b) => b[1] - a[1] || byName(a, b));
}
