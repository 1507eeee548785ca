type Chars = ArrayLike<string>;

const SURROGATE = /[\ud800-\udfff]/;

/** The characters of a word: its code units, unless a pair of them makes one character. */
function charsOf(word: string): Chars {
  return SURROGATE.test(word) ? Array.from(word) : word;
}

function sameFrom(a: Chars, b: Chars, from: number, shift: number, length: number): boolean {
  for (let at = from; at < length; at += 1) if (a[at] !== b[at + shift]) return false;
  return true;
}

/** Exactly one substitution or one swap of neighbours apart, over the first `length` characters. */
function oneChangeApart(a: Chars, b: Chars, length: number): boolean {
  let at = 0;
  while (at < length && a[at] === b[at]) at += 1;
  if (at === length) return false;
  if (sameFrom(a, b, at + 1, 0, length)) return true;
  return (
    at + 1 < length &&
    a[at] === b[at + 1] &&
    a[at + 1] === b[at] &&
    sameFrom(a, b, at + 2, 0, length)
  );
}

/** `longer` is `shorter` with one character put in. */
function oneInsertApart(shorter: Chars, longer: Chars): boolean {
  let at = 0;
  while (at < shorter.length && shorter[at] === longer[at]) at += 1;
  return sameFrom(shorter, longer, at, 1, shorter.length);
}

/**
 * Whether a word is near to a query word: exactly one edit apart (a character substituted, two
 * neighbours swapped, one put in or left out), or, for a word longer by two or more, its
 * beginning of the query word's length one substitution or swap apart.
 */
export function isNear(query: string, word: string): boolean {
  return nearTo(query)(word);
}

/** The test of `isNear` for one query word, to be put to many words. */
export function nearTo(query: string): (word: string) => boolean {
  const a = charsOf(query);
  return (word) => {
    // A word too short in code units is too short in characters.
    if (word.length < a.length - 1) return false;
    const b = charsOf(word);
    const difference = b.length - a.length;
    if (difference === 0) return oneChangeApart(a, b, a.length);
    if (difference === 1) return oneInsertApart(a, b);
    if (difference === -1) return oneInsertApart(b, a);
    return difference >= 2 && oneChangeApart(a, b, a.length);
  };
}
