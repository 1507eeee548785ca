import type { Drop } from '../../core/model/drop';
import { firstMeaningfulLine, removeEscapes } from './markdownLine';

const LIMIT = 90;
const SPACE_AFTER = 45;
const SENTENCE_END = /[.!?。](?=\s|$)/u;

/**
 * A line made fit for a title: one space between words, cut before the first sentence end, and
 * past 90 characters cut (at a late enough space) with an ellipsis.
 */
export function shorten(text: string): string {
  let line = text.replace(/\s+/g, ' ').trim();
  const end = SENTENCE_END.exec(line);
  if (end) line = line.slice(0, end.index).trimEnd();
  const chars = Array.from(line);
  if (chars.length <= LIMIT) return line;
  let cut = chars.slice(0, LIMIT);
  const space = cut.lastIndexOf(' ');
  if (space > SPACE_AFTER) cut = cut.slice(0, space);
  return `${cut.join('').trimEnd()}…`;
}

/** Where a display title came from; `url` and `none` give an empty title sort key. */
export type TitleSource = 'title' | 'file' | 'note' | 'summary' | 'url' | 'none';

export interface DisplayTitle {
  text: string;
  source: TitleSource;
}

const NONE: DisplayTitle = { text: '', source: 'none' };

function noteLine(drop: Pick<Drop, 'note'>): DisplayTitle | null {
  const line = firstMeaningfulLine(drop.note);
  return line ? { text: shorten(line), source: 'note' } : null;
}

function titleFrom(drop: DisplayTitleFields): DisplayTitle {
  const title = drop.title?.trim();
  if (title) return { text: title, source: 'title' };
  if (drop.kind === 'file' || drop.kind === 'image') {
    const name = drop.file?.name.trim();
    if (name) return { text: name, source: 'file' };
    return noteLine(drop) ?? NONE;
  }
  const fromNote = noteLine(drop);
  if (drop.kind === 'note' && fromNote) return fromNote;
  const summary = drop.summary?.trim();
  if (summary) return { text: shorten(summary), source: 'summary' };
  if (fromNote) return fromNote;
  if (drop.url) return { text: drop.url, source: 'url' };
  return NONE;
}

export type DisplayTitleFields = Pick<Drop, 'kind' | 'title' | 'summary' | 'note' | 'url' | 'file'>;

/**
 * The one title every list, the palette, the panel and exports show. Empty `text` means there is
 * nothing to show, and the caller names the kind instead.
 */
export function displayTitle(drop: DisplayTitleFields): DisplayTitle {
  const title = titleFrom(drop);
  // A note line has had its escapes read already; a URL is shown exactly as it is.
  return title.source === 'title' || title.source === 'file' || title.source === 'summary'
    ? { text: removeEscapes(title.text), source: title.source }
    : title;
}
