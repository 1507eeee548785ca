// Escaped punctuation is parked in the private-use area while markers are removed, so that an
// escaped star is never read as emphasis, then put back as the plain character.
const PARK = 0xe000;
const ESCAPE = /\\([!-/:-@[-`{-~])/g;
const PARKED = /[\ue000-\ue07f]/g;

const FENCE = /^\s*(?:```|~~~)/;
const IMAGE_ONLY = /^\s*(?:\[\s*)?!\[[^\]]*\]\([^)]*\)(?:\s*\]\([^)]*\))?\s*$/;
const LINE_START =
  /^\s*(?:>\s?)*\s*(?:#{1,6}(?=\s|$))?\s*(?:(?:[-*+]|\d{1,9}[.)])(?=\s|$))?\s*(?:\[[ xX]\](?=\s|$))?/;
const INLINE: readonly [RegExp, string][] = [
  [/!\[([^\]]*)\]\([^)]*\)/g, '$1'],
  [/\[([^\]]*)\]\([^)]*\)/g, '$1'],
  [/<((?:https?|ftp|mailto):[^>\s]+)>/gi, '$1'],
  [/(`+)(.+?)\1/g, '$2'],
  [/(\*\*|__)(?=\S)(.+?)(?<=\S)\1/g, '$2'],
  [/~~(?=\S)(.+?)(?<=\S)~~/g, '$1'],
  [/(?<![\p{L}\p{N}*])\*(?=\S)(.+?)(?<=\S)\*(?![\p{L}\p{N}*])/gu, '$1'],
  [/(?<![\p{L}\p{N}_])_(?=\S)(.+?)(?<=\S)_(?![\p{L}\p{N}_])/gu, '$1'],
  [/[ \t]{2,}/g, ' '],
];

function park(text: string): string {
  return text.replace(ESCAPE, (_match, mark: string) =>
    String.fromCharCode(PARK + mark.charCodeAt(0)),
  );
}

function unpark(text: string): string {
  return text.replace(PARKED, (mark) => String.fromCharCode(mark.charCodeAt(0) - PARK));
}

/** Backslash escapes of punctuation give the punctuation itself. */
export function removeEscapes(text: string): string {
  return text.replace(ESCAPE, '$1');
}

/** One line of Markdown as it reads: markers at the start and around words gone, text kept. */
export function plainLine(line: string): string {
  let text = park(line).replace(LINE_START, '');
  for (const [pattern, replacement] of INLINE) text = text.replace(pattern, replacement);
  return unpark(text).trim();
}

/**
 * The first line of a note that reads as something: not a code fence, not a lone image, and not
 * empty once its Markdown is gone. Null when there is none.
 */
export function firstMeaningfulLine(note: string | null | undefined): string | null {
  if (!note) return null;
  for (const line of note.split(/\r\n|\r|\n/)) {
    if (FENCE.test(line) || IMAGE_ONLY.test(line)) continue;
    const text = plainLine(line);
    if (text) return text;
  }
  return null;
}

/**
 * A Markdown text as it reads, line by line: markers gone from each line, fenced-code delimiters
 * and lines that are only an image dropped, the code between fences kept as it is.
 */
export function plainText(markdown: string): string {
  const lines: string[] = [];
  let inCode = false;
  for (const line of markdown.split(/\r\n|\r|\n/)) {
    if (FENCE.test(line)) inCode = !inCode;
    else if (inCode) lines.push(line);
    else if (!IMAGE_ONLY.test(line)) lines.push(plainLine(line));
  }
  return lines.join('\n');
}
