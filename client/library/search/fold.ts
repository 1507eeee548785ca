const ASCII = /^[\0-\x7f]*$/;
const MARKS = /\p{M}/gu;
// Lower case leaves these apart from the letters they stand for.
const SPECIAL = /[ßς]/g;
const SPECIAL_FOLD: Record<string, string> = { ß: 'ss', ς: 'σ' };

/**
 * The form text and queries are compared in: compatibility decomposition (so full-width forms,
 * ligatures and the like read as the plain letters), every combining mark removed, composed
 * again (Hangul syllables come back whole), lower case, and a sharp s and a final sigma read as
 * the letters they stand for. The fold of a text is the folds of its pieces put together,
 * where a piece is a character with the marks and Hangul jamo that join it.
 */
export function fold(text: string): string {
  if (ASCII.test(text)) return text.toLowerCase();
  return text
    .normalize('NFKD')
    .replace(MARKS, '')
    .normalize('NFC')
    .toLowerCase()
    .replace(SPECIAL, (char) => SPECIAL_FOLD[char] ?? char);
}

/** Whether a text is plain ASCII, which folds to its lower case, character for character. */
export function isAscii(text: string): boolean {
  return ASCII.test(text);
}
