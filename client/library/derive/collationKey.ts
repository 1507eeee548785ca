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
const PRINTABLE = /^[\x20-\x7e]*$/;

interface Ranks {
  /** The rank's character for each printable ASCII code, or undefined where it has none. */
  codes: (string | undefined)[];
  /** The code of the rank of `0`: digit runs are written from there. */
  digits: number;
}

const ranksByCollator = new WeakMap<Intl.Collator, Ranks | null>();

function rankCharacters(collator: Intl.Collator): Ranks | null {
  const characters = Array.from({ length: 0x7f - 0x20 }, (_, at) => String.fromCharCode(0x20 + at));
  // A character the collator passes over adds nothing to a text: it cannot be ranked.
  const weighed = characters.filter((character) => collator.compare('a', `a${character}`) < 0);
  weighed.sort(collator.compare);
  const codes: (string | undefined)[] = [];
  let rank = 0;
  weighed.forEach((character, at) => {
    if (at > 0 && collator.compare(weighed[at - 1] as string, character) !== 0) rank += 1;
    codes[character.charCodeAt(0)] = String.fromCharCode(FIRST_CODE + rank * STEP);
  });
  const zero = codes['0'.charCodeAt(0)];
  const digitsInOrder = [...'0123456789'].every(
    (digit, at) => at === 0 || collator.compare(String(at - 1), digit) < 0,
  );
  if (!zero || !digitsInOrder) return null;
  return { codes, digits: zero.charCodeAt(0) };
}

function ranksOf(collator: Intl.Collator): Ranks | null {
  let ranks = ranksByCollator.get(collator);
  if (ranks === undefined) {
    ranks = collator.resolvedOptions().numeric ? rankCharacters(collator) : null;
    ranksByCollator.set(collator, ranks);
  }
  return ranks;
}

const isDigit = (code: number) => code >= 48 && code <= 57;

/**
 * The key of `text` under `collator`: two texts' keys compare as plain strings exactly as the
 * collator compares the texts. Null when the text holds a character outside what is ranked.
 */
export function collationKey(text: string, collator: Intl.Collator): string | null {
  const ranks = ranksOf(collator);
  if (!ranks) return null;
  let plain = text;
  if (!PRINTABLE.test(plain)) {
    plain = plain.normalize('NFD').replace(MARKS, '');
    if (!PRINTABLE.test(plain)) return null;
  }
  let key = '';
  for (let at = 0; at < plain.length;) {
    const code = plain.charCodeAt(at);
    if (!isDigit(code)) {
      const ranked = ranks.codes[code];
      if (ranked === undefined) return null;
      key += ranked;
      at += 1;
      continue;
    }
    let end = at;
    while (end < plain.length && isDigit(plain.charCodeAt(end))) end += 1;
    // A number counts by its value: leading zeros go, and a longer number is a larger one.
    let start = at;
    while (start < end && plain.charCodeAt(start) === 48) start += 1;
    if (end - start >= STEP) return null;
    key += String.fromCharCode(ranks.digits + end - start);
    for (let digit = start; digit < end; digit += 1) {
      key += String.fromCharCode(ranks.digits + plain.charCodeAt(digit) - 48);
    }
    at = end;
  }
  return key;
}
