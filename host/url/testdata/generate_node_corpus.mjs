// Generates node_corpus.json: URL inputs built from pieces that exercise the parser's branches
// (schemes, credentials, hosts in every IPv4/IPv6/domain/opaque form, ports, dot segments,
// percent-encodings, queries, fragments, backslashes, white space and control characters, app
// and mail links), plus random mutations of them, each with the result of Node's `URL`.
//
// Run from anywhere: node host/url/testdata/generate_node_corpus.mjs
// The seed is fixed, so the same Node version writes the same file. The committed file records
// the Node and URL-engine versions that produced it; the C++ test compares against those results.

import { writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const SEED = 20240917;
const RANDOM_CASES = 3200;
const MUTATED_CASES = 1600;

// mulberry32: small, fast and fully determined by the seed.
function makeRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const random = makeRandom(SEED);
const pick = (list) => list[Math.floor(random() * list.length)];
const chance = (p) => random() < p;

const schemes = [
  'http', 'https', 'ws', 'wss', 'ftp', 'file', 'HTTP', 'hTtPs', 'FILE', 'tessel', 'TESSEL',
  'mailto', 'javascript', 'foo', 'data', 'blob', 'about', 'web+demo', 'a1+.-z', 'sc',
];
const afterScheme = ['//', '//', '//', '/', '', '\\\\', '///', '/\\', '\\/', '////'];
const userinfos = [
  '', '', '', '', 'user@', 'user:pass@', ':@', 'u:p:q@', 'a@b@', '%40@', 'us er:p w@', 'é:ü@',
  ':secret@', 'user:@', '@', 'a\\b@', 'x[y]@',
];
const hosts = [
  'example.com', 'EXAMPLE.COM', 'Example.Com.', 'a.b.c', 'localhost', 'LOCALHOST', 'signin',
  'open', '127.0.0.1', '0x7f.1', '0177.0.0.1', '4294967295', '4294967296', '1.2.3.4.5', '1.2.3.',
  '1.2.3..', '09.1', '0x', '0X.0x.0', 'foo.09', 'foo.0x10', '1.0x100', '1.256', '1.65536',
  '0xffffffff', '00000000000000000001', '1.2.3.08', '0..1', 'a.1', '1.a', '[::1]', '[::]',
  '[1:2:3:4:5:6:7:8]', '[::ffff:1.2.3.4]', '[1::2::3]', '[::1.2.3.4.5]', '[0:0:1:0:0:0:0:0]',
  '[fe80::1%25eth0]', '[::1', '::1]', '[1:0:0:2::3:0]', '[::ffff:192.168.0.01]',
  '[FFFF:0:0:0:0:0:0:ABCD]', '[1:2:3:4:5:6:7:8:9]', '[:1]', '[1:]', '[::1.2.3]',
  '[0000:0000:0000:0000:0000:0000:0000:0001]', '[1:2:3:4:5:6:1.2.3.4]', '%41.com', 'a%2Eb',
  'a%25b', '%2e', 'a%zzb', 'xn--nxasmq6b.com', 'XN--a.b', 'é.com', 'Ｇｏ.com', 'a b', 'a<b',
  'a^b', 'a|b', '', ' ', 'exa\tmple.com', '%00', 'a%7Fb', 'a\x7fb', '_under.score', '-dash-',
  'a..b', '.', '..', 'host:with', 'a%20b', 'a%C3%A9', '!$&\'()*+,;=', 'a"b', 'a`b', 'a{b}',
];
const ports = [
  '', '', '', '', ':', ':80', ':443', ':21', ':0', ':65535', ':65536', ':00080', ':8a', ':-1',
  ':99999999999', ':8080', ': 1', ':1\t2',
];
const pathSegments = [
  'a', 'b', 'c', '.', '..', '%2e', '%2E%2e', '.%2e', '%2e.', '...', 'C:', 'C|', 'c|', 'z:',
  'a b', 'ü', '%zz', '{}`^|', '', 'x;y', '%2F', 'x=y', '"q"', '<>', 'a\\b', 'tab\there', '💩',
  '\x00', '\x1f', '\x7f', '~', '@', ':',
];
const queries = [
  '', '', '', '?', '?a=b&c=d', "?q='x'", '?a b"<>`', '?ü', '?%zz', '??', '?a=b?c', '?{|}',
  '?token=abc123&next=%2Fhome', '?\x00\x7f',
];
const fragments = ['', '', '', '#', '#f', '#a b', '#ü`<>', '#%20', '##', '#x?y', '#"\'', '#\x01'];
const padding = ['', '', '', '', ' ', '\t', '\n', ' \t\r\n', '\x00', '\x1f ', '\x0b'];
const bases = [
  null, null, null, 'http://example.org/foo/bar?x#y', 'https://user:pw@h.example:8443/a/b/',
  'file:///C:/dir/file', 'file://host/a/b', 'file:///tmp/x', 'tessel://signin/path?q',
  'mailto:x@y', 'foo://h/a/b', 'foo:/a/b', 'https://[::1]:8443/p/q/', 'about:blank',
  'sc://ñ/x', 'ws://ws.example/chat',
];
const relativeInputs = [
  '', '?q', '#f', '/abs', '//other.host/p', 'x/y', '../z', './', '..', '\\\\host\\p', 'C:/x',
  'C|', '/C:/x', 'file:x', 'http:rel', 'https:other', '/..//a', '//', '///x', 'tessel:x',
  'mailto:y', ';x', '?', '#', '\\x', '..\\..\\y', 'a:b', '//a:1/b', '//@h', 'http://',
];

function path() {
  const count = Math.floor(random() * 5);
  let out = '';
  for (let i = 0; i < count; ++i) out += pick(['/', '/', '/', '\\', '//']) + pick(pathSegments);
  return out;
}

function absoluteInput() {
  const scheme = pick(schemes);
  const lower = scheme.toLowerCase();
  if (lower === 'mailto') return `${scheme}:${pick(['', 'someone@example.com', 'a@b?subject=hi there', 'x%20y'])}${pick(fragments)}`;
  if (lower === 'javascript') return `${scheme}:${pick(['alert(1)', 'void(0)', 'a b', '//x'])}`;
  if (lower === 'blob') return `${scheme}:${pick(['https://a.com:443/x', 'http://h/', 'ftp://h/', 'file:///x', 'uuid-1234', ''])}`;
  if (lower === 'data') return `${scheme}:${pick(['text/plain,hi', ',', 'a b#c'])}`;
  const slashes = pick(afterScheme);
  const authority = slashes.length >= 2 || chance(0.3) ? pick(userinfos) + pick(hosts) + pick(ports) : '';
  return scheme + ':' + slashes + authority + path() + pick(queries) + pick(fragments);
}

function relativeInput() {
  return pick(relativeInputs) + (chance(0.5) ? path() : '') + (chance(0.3) ? pick(queries) : '') +
    (chance(0.3) ? pick(fragments) : '');
}

function makeCase() {
  const base = pick(bases);
  const body = base !== null && chance(0.6) ? relativeInput() : absoluteInput();
  return { input: pick(padding) + body + pick(padding), base };
}

const mutationAlphabet = [
  ':', '/', '\\', '?', '#', '@', '[', ']', '%', '.', '%2e', ' ', '\t', '\n', '\x00', 'é', '0',
  'x', '|', '^', '%41', '%c3%a9', '\u00ad', '\ufffd',
];
function mutate(text) {
  const chars = Array.from(text);
  const edits = 1 + Math.floor(random() * 3);
  for (let i = 0; i < edits; ++i) {
    const at = Math.floor(random() * (chars.length + 1));
    const kind = random();
    if (kind < 0.5) chars.splice(at, 0, pick(mutationAlphabet));
    else if (kind < 0.8 && chars.length > 0) chars.splice(Math.min(at, chars.length - 1), 1);
    else if (chars.length > 0) chars[Math.min(at, chars.length - 1)] = pick(mutationAlphabet);
  }
  return chars.join('');
}

// Whether a parser without IDNA may have to refuse the input: it holds non-ASCII text or an
// "xn--" label, before or after percent-decoding. Errs on the side of true; the C++ test skips a
// flagged input only when the host parser refuses it for needing IDNA.
function mayNeedIdna(text) {
  const bytes = [];
  const raw = Buffer.from(text, 'utf8');
  for (let i = 0; i < raw.length; ++i) {
    const hex = raw.subarray(i + 1, i + 3).toString('latin1');
    if (raw[i] === 0x25 && /^[0-9a-f]{2}$/i.test(hex)) {
      bytes.push(parseInt(hex, 16));
      i += 2;
    } else {
      bytes.push(raw[i]);
    }
  }
  const decoded = Buffer.from(bytes).toString('latin1');
  return bytes.some((b) => b > 0x7f) || /xn--/i.test(decoded);
}

function record({ input, base }) {
  const entry = { input, base };
  if (mayNeedIdna(input)) entry.mayNeedIdna = true;
  try {
    const url = base === null ? new URL(input) : new URL(input, base);
    for (const key of ['href', 'origin', 'protocol', 'username', 'password', 'host', 'hostname',
      'port', 'pathname', 'search', 'hash']) {
      entry[key] = url[key];
    }
  } catch {
    entry.failure = true;
  }
  return entry;
}

const cases = [];
const seen = new Set();
function add(testCase) {
  const key = JSON.stringify([testCase.input, testCase.base]);
  if (seen.has(key)) return;
  seen.add(key);
  cases.push(record(testCase));
}
for (let i = 0; i < RANDOM_CASES; ++i) add(makeCase());
for (let i = 0; i < MUTATED_CASES; ++i) {
  const source = makeCase();
  add({ input: mutate(source.input), base: source.base });
}

const document = {
  generator: 'host/url/testdata/generate_node_corpus.mjs',
  seed: SEED,
  node: process.version,
  urlEngine: process.versions.ada ?? 'unknown',
  cases,
};
const out = fileURLToPath(new URL('node_corpus.json', import.meta.url));
// One case per line keeps diffs of a regenerated corpus readable.
writeFileSync(
  out,
  '{\n' +
    Object.entries(document)
      .filter(([key]) => key !== 'cases')
      .map(([key, value]) => `  ${JSON.stringify(key)}: ${JSON.stringify(value)},\n`)
      .join('') +
    '  "cases": [\n' +
    cases.map((c) => '    ' + JSON.stringify(c)).join(',\n') +
    '\n  ]\n}\n',
);
console.log(`wrote ${cases.length} cases to ${out}`);
