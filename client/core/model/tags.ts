export const TAG_MAX_LENGTH = 48;

/**
 * A tag as it is stored and compared: trimmed, lower-cased, without leading `#`. What follows the
 * hashes is trimmed again so that "# idea" and "idea" are one tag, as the service stores them.
 */
export function normaliseTag(raw: string): string {
  return raw.trim().toLowerCase().replace(/^#+/, '').trim();
}

export function sameTag(a: string, b: string): boolean {
  return normaliseTag(a) === normaliseTag(b);
}
