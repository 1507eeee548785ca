import { codePointAt, foldedLength, joinsPrevious } from './chars';
import { fold, isAscii } from './fold';

/** A folded text that can tell where each of its ranges came from in the original. */
export interface FoldedText {
  readonly text: string;
  /** The range of the original text that the folded range [start, end) was made from. */
  original(start: number, end: number): [number, number];
}

// Each piece whose folded form is not one character per character is noted as four numbers:
// where it starts folded, where it starts in the original, and its two lengths. Everything
// between such pieces maps one to one.
type Pieces = number[];

function pieceEnd(text: string, at: number): number {
  const code = text.charCodeAt(at);
  let end = at + (code >= 0xd800 && code <= 0xdbff && at + 1 < text.length ? 2 : 1);
  while (end < text.length) {
    const next = codePointAt(text, end);
    if (!joinsPrevious(next)) break;
    end += next > 0xffff ? 2 : 1;
  }
  return end;
}

/** Walks the pieces of `text`; answers the folded length they add up to. */
function notePieces(text: string, pieces: Pieces, parts?: string[]): number {
  let folded = 0;
  for (let at = 0; at < text.length;) {
    const end = pieceEnd(text, at);
    let length: number;
    if (parts) {
      const part = fold(text.slice(at, end));
      parts.push(part);
      length = part.length;
    } else {
      length =
        end === at + 1 ? foldedLength(text.charCodeAt(at)) : fold(text.slice(at, end)).length;
    }
    if (length !== 1 || end !== at + 1) pieces.push(folded, at, length, end - at);
    folded += length;
    at = end;
  }
  return folded;
}

/** The last noted piece that starts at or before the folded position, as an index into `pieces`. */
function pieceBefore(pieces: Pieces, position: number): number {
  let low = 0;
  let high = pieces.length / 4 - 1;
  let found = -1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if ((pieces[middle * 4] as number) <= position) {
      found = middle * 4;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}

function mapper(pieces: Pieces, foldedLength: number, originalLength: number) {
  /** Where the character at a folded position came from: [start, end) of its piece. */
  const pieceOf = (position: number): [number, number] => {
    const at = pieceBefore(pieces, position);
    if (at < 0) return [position, position + 1];
    const [folded, original, length, size] = pieces.slice(at, at + 4) as [
      number,
      number,
      number,
      number,
    ];
    if (position < folded + length) return [original, original + size];
    const mapped = original + size + (position - folded - length);
    return [mapped, mapped + 1];
  };
  return (start: number, end: number): [number, number] => {
    if (start >= foldedLength) return [originalLength, originalLength];
    const last = Math.max(start, Math.min(end, foldedLength) - 1);
    return [pieceOf(start)[0], pieceOf(last)[1]];
  };
}

/**
 * Folds a text the way `fold` does and keeps the way back: a piece whose folded form has another
 * length than its own (a decomposed accent, a Hangul syllable written as jamo, a ligature, a
 * sharp s) maps as a whole.
 */
export function foldMapped(original: string): FoldedText {
  const folded = fold(original);
  if (isAscii(original)) return { text: folded, original: (start, end) => [start, end] };
  let pieces: Pieces = [];
  let text = folded;
  if (notePieces(original, pieces) !== folded.length) {
    // The whole and its pieces folded apart disagree (text no fold was made for): the pieces'
    // folds then stand for the text, so that every position still has its way back.
    const parts: string[] = [];
    pieces = [];
    notePieces(original, pieces, parts);
    text = parts.join('');
  }
  return { text, original: mapper(pieces, text.length, original.length) };
}
