/** Punctuation that ends a sentence rather than an address. */
const trailing = /[.,;:!?…'"”’»]+$/;
const closers: Record<string, string> = { ')': '(', ']': '[', '}': '{' };

/** Drops a closing bracket the address did not open, as in "(see https://a.example/b)". */
function trimmed(candidate: string): string {
  let text = candidate;
  for (;;) {
    const before = text;
    text = text.replace(trailing, '');
    const last = text.at(-1);
    const opener = last ? closers[last] : undefined;
    if (last && opener && text.split(last).length > text.split(opener).length)
      text = text.slice(0, -1);
    if (text === before) return text;
  }
}

function counts(address: string): boolean {
  if (address.length <= 4) return false;
  try {
    const url = new URL(address);
    return (url.protocol === 'http:' || url.protocol === 'https:') && url.hostname.includes('.');
  } catch {
    return false;
  }
}

const WITH_BARE = /\b(?:https?:\/\/|www\.)[^\s<>"`]+/gi;
const WITH_SCHEME = /\bhttps?:\/\/[^\s<>"`]+/gi;

/** A web link as written in a text: where it stands and the address it means. */
export interface WebLinkMatch {
  address: string;
  start: number;
  end: number;
}

function* webLinkMatches(text: string, bare: boolean): Generator<WebLinkMatch> {
  for (const match of text.matchAll(bare ? WITH_BARE : WITH_SCHEME)) {
    const candidate = trimmed(match[0]);
    const address = /^www\./i.test(candidate) ? `https://${candidate}` : candidate;
    if (counts(address)) yield { address, start: match.index, end: match.index + candidate.length };
  }
}

/**
 * The web links written in a text, in order: addresses starting with `http://` or `https://`,
 * and (unless `bare` is false) bare ones starting with `www.`, read as `https://`.
 */
export function findWebLinks(text: string, { bare = true }: { bare?: boolean } = {}): string[] {
  return [...webLinkMatches(text, bare)].map((match) => match.address);
}

/** The first web link of a text, bare ones included. */
export function firstWebLink(text: string): WebLinkMatch | null {
  return webLinkMatches(text, true).next().value ?? null;
}
