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

/**
 * The web links written in a text, in order: addresses starting with `http://` or `https://`,
 * and (unless `bare` is false) bare ones starting with `www.`, read as `https://`.
 */
export function findWebLinks(text: string, { bare = true }: { bare?: boolean } = {}): string[] {
  const found: string[] = [];
  for (const match of text.matchAll(bare ? WITH_BARE : WITH_SCHEME)) {
    const candidate = trimmed(match[0]);
    const address = /^www\./i.test(candidate) ? `https://${candidate}` : candidate;
    if (counts(address)) found.push(address);
  }
  return found;
}
