/**
 * Keys that order text as the library's collator does (base letters only, numbers by value),
 * compared as plain strings: a collator call costs a hundred plain comparisons in some engines,
 * and sorting a large library makes millions of them.
 *
 * Printable ASCII is ranked once by the collator itself, so the keys follow whatever order the
 * engine's collator has; each character maps to its rank, and a run of digits to its length and
 * digits, as numeric collation compares numbers. Letters with marks stand for their base letter.
 * Text with any other character has no key: it is compared with the collator.
 */

/** Code units between two ranks: room for the lengths of digit runs in the digits' ranks. */
const STEP = 64;
const FIRST_CODE = 0x100;
const MARKS = /[\u0300-\u036f]/g;
const ZERO = 48;
const NINE = 57;

interface Ranks {
  /** The rank's code unit for each printable ASCII code, 0 where it has none. */
  codes: Uint16Array;
  /** The code of the rank of `0`: digit runs are written from there. */
  digits: number;
}

const ranksByCollator = new WeakMap<Intl.Collator, Ranks | null>();

function rankCharacters(collator: Intl.Collator): Ranks | null {
  const characters = Array.from({ length: 0x7f - 0x20 }, (_, at) => String.fromCharCode(0x20 + at));
  // A character the collator passes over adds nothing to a text: it cannot be ranked.
  const weighed = characters.filter((character) => collator.compare('a', `a${character}`) < 0);
  weighed.sort(collator.compare);
  const codes = new Uint16Array(0x80);
  let rank = 0;
  weighed.forEach((character, at) => {
    if (at > 0 && collator.compare(weighed[at - 1] as string, character) !== 0) rank += 1;
    codes[character.charCodeAt(0)] = FIRST_CODE + rank * STEP;
  });
  const zero = codes[ZERO] ?? 0;
  const digitsInOrder = [...'0123456789'].every(
    (digit, at) => at === 0 || collator.compare(String(at - 1), digit) < 0,
  );
  if (zero === 0 || !digitsInOrder) return null;
  return { codes, digits: zero };
}

function ranksOf(collator: Intl.Collator): Ranks | null {
  let ranks = ranksByCollator.get(collator);
  if (ranks === undefined) {
    ranks = collator.resolvedOptions().numeric ? rankCharacters(collator) : null;
    ranksByCollator.set(collator, ranks);
  }
  return ranks;
}

// The key's code units are gathered here and made into one flat string: a string grown a
// character at a time compares far slower.
const units: number[] = [];

/** The key of `plain`, or null when it holds a character that is not ranked. */
function keyOf(plain: string, { codes, digits }: Ranks): string | null {
  units.length = 0;
  for (let at = 0; at < plain.length;) {
    const code = plain.charCodeAt(at);
    if (code < ZERO || code > NINE) {
      const ranked = code < 0x80 ? (codes[code] ?? 0) : 0;
      if (ranked === 0) return null;
      units.push(ranked);
      at += 1;
      continue;
    }
    let end = at + 1;
    while (end < plain.length && plain.charCodeAt(end) >= ZERO && plain.charCodeAt(end) <= NINE) {
      end += 1;
    }
    // A number counts by its value: leading zeros go, and a longer number is a larger one.
    let start = at;
    while (start < end && plain.charCodeAt(start) === ZERO) start += 1;
    if (end - start >= STEP) return null;
    units.push(digits + end - start);
    for (let digit = start; digit < end; digit += 1)
      units.push(digits + plain.charCodeAt(digit) - ZERO);
    at = end;
  }
  return String.fromCharCode(...units);
}

/**
 * The key of `text` under `collator`: two texts' keys compare as plain strings exactly as the
 * collator compares the texts. Null when the text holds a character outside what is ranked.
 */
export function collationKey(text: string, collator: Intl.Collator): string | null {
  const ranks = ranksOf(collator);
  if (!ranks) return null;
  return keyOf(text, ranks) ?? keyOf(text.normalize('NFD').replace(MARKS, ''), ranks);
}
