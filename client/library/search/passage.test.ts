import type { Drop } from '../../core/model/drop';
import { createI18n } from '../../core/i18n/i18n';
import { shippedResources } from '../../core/i18n/testing/catalogueFiles';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { localPassage, passageDisplay, placeLabel, type SearchHit } from './passage';

/** The passage's source, snippet and the pieces of it marked. */
function passage(fields: Partial<Drop>, query: string) {
  const found = localPassage(makeDrop({ title: 'Untitled thing', ...fields }), query);
  return (
    found && {
      source: found.source,
      snippet: found.snippet,
      marked: found.highlights.map(([start, end]) => found.snippet.slice(start, end)),
    }
  );
}

describe('the local passage', () => {
  test.each<[string, Partial<Drop>, string, ReturnType<typeof passage>]>([
    ['none when the title shows the word', { title: 'Tea notes', note: 'tea' }, 'tea', null],
    ['none when no field has it', { note: 'coffee' }, 'tea', null],
    [
      'the note first',
      { note: 'I love green Tea', summary: 'tea' },
      'tea',
      { source: 'note', snippet: 'I love green Tea', marked: ['Tea'] },
    ],
    [
      'then the summary',
      { note: 'coffee', summary: 'Teas of Korea: tea, tea' },
      'tea',
      { source: 'summary', snippet: 'Teas of Korea: tea, tea', marked: ['Tea', 'tea', 'tea'] },
    ],
    [
      'then the text, its Markdown read as it reads and code kept',
      { text: '# Brewing\n\n**Green** tea, _hot_\n\n![cup](cup.png)\n```\nbrew(tea)\n```' },
      'tea',
      { source: 'text', snippet: 'Brewing Green tea, hot brew(tea)', marked: ['tea', 'tea'] },
    ],
    [
      'hard line breaks gone',
      { note: 'first line\\\nthen tea\\' },
      'tea',
      { source: 'note', snippet: 'first line then tea', marked: ['tea'] },
    ],
    [
      "a note drop's text read as a note",
      { kind: 'note', text: '**tea** time' },
      'tea',
      { source: 'note', snippet: '**tea** time', marked: ['tea'] },
    ],
    [
      'accents and every word of the query',
      { summary: 'Le café et le thé' },
      'cafe the',
      { source: 'summary', snippet: 'Le café et le thé', marked: ['café', 'thé'] },
    ],
    [
      'single letters only when nothing else is asked for',
      { title: 'A day out', note: 'a cup of tea' },
      'a tea',
      { source: 'note', snippet: 'a cup of tea', marked: ['tea'] },
    ],
  ])('%s', (_name, fields, query, expected) => {
    expect(passage(fields, query)).toEqual(expected);
  });

  test('a long text gives some words around the first occurrence, cut at white space', () => {
    const before = 'alpha beta gamma delta epsilon zeta eta theta iota kappa';
    const after =
      'lambda mu nu xi omicron pi rho sigma tau upsilon phi chi psi omega one two three four';
    const text = `${before}   tea\n${after}`;
    const found = passage({ summary: text }, 'tea');
    const snippet = found?.snippet ?? '';
    const plain = text.replace(/\s+/g, ' ');
    const start = plain.indexOf(snippet);
    expect(start).toBeGreaterThan(0);
    expect(plain[start - 1]).toBe(' ');
    expect(plain.indexOf('tea') - start).toBeGreaterThanOrEqual(40);
    expect(plain.indexOf('tea') - start).toBeLessThan(60);
    expect(plain[start + snippet.length]).toBe(' ');
    expect(snippet.length - snippet.indexOf('tea')).toBeGreaterThanOrEqual(83);
  });

  test('text without white space is cut where the window ends', () => {
    const text = `${'가'.repeat(300)}카페${'나'.repeat(300)}`;
    const snippet = passage({ note: text }, '카페')?.snippet ?? '';
    expect(snippet).toBe(`${'가'.repeat(40)}카페${'나'.repeat(80)}`);
  });
});

describe('showing a passage', () => {
  test('a highlight near the start shows the snippet as it is', () => {
    const shown = { snippet: 'green tea and more', highlights: [[6, 9]] as [number, number][] };
    expect(passageDisplay(shown)).toEqual({ text: 'green tea and more', highlights: [[6, 9]] });
  });

  test('a highlight further in starts the snippet 24 characters before it, at a word', () => {
    const snippet = 'one two three four five six seven eight tea nine tea';
    const shown = passageDisplay({
      snippet,
      highlights: [
        [49, 52],
        [40, 43],
      ],
    });
    expect(shown.text).toBe('…five six seven eight tea nine tea');
    expect(shown.highlights.map(([start, end]) => shown.text.slice(start, end))).toEqual([
      'tea',
      'tea',
    ]);
  });
});

describe('the place of a passage', () => {
  const resources = { ...shippedResources('en'), ...shippedResources('ko') };
  const english = createI18n({ locale: 'en', resources }).getFixedT('en', 'tessel');
  const korean = createI18n({ locale: 'ko', resources }).getFixedT('ko', 'tessel');
  const hit = (fields: Partial<SearchHit>): SearchHit => ({
    dropId: 'd',
    source: 'file',
    snippet: '',
    highlights: [],
    ...fields,
  });

  test.each<[Partial<SearchHit>, string]>([
    [{ source: 'title' }, 'Title'],
    [{ source: 'note' }, 'Your note'],
    [{ source: 'summary' }, 'AI summary'],
    [{ source: 'text' }, 'Original'],
    [{ source: 'image_text' }, 'Text in the image'],
    [
      { file: { name: 'deck.pptx' }, locator: { slide: 3, notes: 1 } },
      'deck.pptx · Slide 3 · Speaker notes',
    ],
    [{ locator: { member: 'docs/a.md', page: 2 } }, 'docs/a.md · Page 2'],
    [{ locator: { time: 5 } }, '0:05'],
    [{ locator: { time: 75.9 } }, '1:15'],
    [{ locator: { time: 3725 } }, '1:02:05'],
    [{ locator: { sheet: 'Budget', cell: 'B2' } }, 'Budget B2'],
    [{ locator: { cell: 'C3' } }, 'C3'],
    [{ locator: { picture: 2, section: 'Intro' } }, 'Image 2 · Intro'],
  ])('%j', (fields, label) => {
    expect(placeLabel(hit(fields), english)).toBe(label);
  });

  test('in Korean', () => {
    expect(placeLabel(hit({ locator: { page: 3 } }), korean)).toBe('3쪽');
    expect(placeLabel(hit({ source: 'note' }), korean)).toBe('내 메모');
  });
});
