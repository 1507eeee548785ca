/** The searchable fields of a drop, in their fixed order, with the weight of a match in each. */
export const FIELDS = [
  { name: 'title', weight: 12 },
  { name: 'tags', weight: 9 },
  { name: 'author', weight: 7 },
  { name: 'summary', weight: 5 },
  { name: 'note', weight: 4 },
  { name: 'text', weight: 3 },
  { name: 'categories', weight: 3 },
  { name: 'url', weight: 2 },
  { name: 'platform', weight: 1 },
] as const;

export const FIELD_COUNT = FIELDS.length;
export const WEIGHTS: readonly number[] = FIELDS.map((field) => field.weight);
export const URL_FIELD = FIELDS.findIndex((field) => field.name === 'url');

/** At most this many occurrences of a word are graded per field. */
export const OCCURRENCE_CAP = 40;
/** Added to a word's score when the word is one of the drop's site names. */
export const SITE_BONUS = 6;
/** Weight of a match found only after removing a Korean particle. */
export const PARTICLE_FACTOR = 0.9;
/** Weight of a match found only through a near word. */
export const NEAR_FACTOR = 0.6;
/** A query word needs this many characters to be tried with near words. */
export const NEAR_MINIMUM = 5;
