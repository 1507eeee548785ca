import { fileRecord, makeDrop } from '../../core/model/testing/makeDrop';
import { firstMeaningfulLine } from './markdownLine';
import { displayTitle, shorten } from './title';

describe('display title', () => {
  test.each([
    ['the trimmed title', { title: '  Hello  ', note: 'Note' }, 'Hello', 'title'],
    [
      'a title of spaces falls to the note',
      { kind: 'note' as const, title: '   ', note: '# Plan\nbody' },
      'Plan',
      'note',
    ],
    [
      'escapes removed from a title',
      { title: 'snake\\_case \\*ok\\*' },
      'snake_case *ok*',
      'title',
    ],
    [
      'file: its file name',
      { kind: 'file' as const, file: fileRecord('deck.pdf', 'pdf'), note: 'n' },
      'deck.pdf',
      'file',
    ],
    [
      'file without a record: the note',
      { kind: 'file' as const, note: 'About this. More' },
      'About this',
      'note',
    ],
    [
      'file without record or note: nothing',
      { kind: 'file' as const, summary: 'S', url: 'https://a.b' },
      '',
      'none',
    ],
    [
      'image: nothing rather than the summary',
      { kind: 'image' as const, summary: 'Sunset' },
      '',
      'none',
    ],
    [
      'note drop: the note line before the summary',
      { kind: 'note' as const, note: 'Line', summary: 'Sum' },
      'Line',
      'note',
    ],
    [
      'link: the summary, shortened',
      { summary: 'A summary. Second sentence.', note: 'Note' },
      'A summary',
      'summary',
    ],
    ['link: the note after the summary', { note: '> quoted *word*' }, 'quoted word', 'note'],
    ['link: the URL as it is', { url: 'https://ex.com/a\\_b' }, 'https://ex.com/a\\_b', 'url'],
    ['nothing at all', {}, '', 'none'],
  ])('%s', (_name, fields, text, source) => {
    expect(displayTitle(makeDrop(fields))).toEqual({ text, source });
  });
});

describe('first meaningful line of a note', () => {
  test.each([
    ['skips fences and blank lines', '\n```js\n~~~\n  \ncode', 'code'],
    ['skips a line that is only an image', '![shot](a.png)\nText', 'Text'],
    ['skips a line empty once markdown is gone', '# \n- [ ] \n> \nReal', 'Real'],
    ['heading hashes', '## Title here', 'Title here'],
    ['quote, bullet and task box', '> - [x] done item', 'done item'],
    ['numbered list', '12. step', 'step'],
    [
      'link and image keep their text',
      'See [the docs](https://d) and ![logo](l.png)',
      'See the docs and logo',
    ],
    ['angle-bracketed address', 'Go <https://ex.com/a> now', 'Go https://ex.com/a now'],
    ['bold, italic, strike', '**bold** _it_ *it2* ~~gone~~ __b2__', 'bold it it2 gone b2'],
    ['underscores inside words stay', 'snake_case_name', 'snake_case_name'],
    ['inline code', 'run `npm test` now', 'run npm test now'],
    ['escapes', '\\# not a heading \\*x\\*', '# not a heading *x*'],
    ['blank runs', 'a   \t b', 'a b'],
    ['a hashtag is not a heading', '#idea first', '#idea first'],
    ['nothing meaningful', '```\n![a](b)\n', null],
  ])('%s', (_name, note, expected) => {
    expect(firstMeaningfulLine(note)).toBe(expected);
  });
});

describe('shortening', () => {
  const long = 'word '.repeat(30).trim();
  test.each([
    ['cut before the first sentence end', 'First one. Second', 'First one'],
    ['! and ? end sentences too', 'Wow! More', 'Wow'],
    ['the ideographic full stop', '첫 문장。 둘째', '첫 문장'],
    ['a dot inside a word is no end', 'v1.2 is out', 'v1.2 is out'],
    ['a final mark is dropped', 'Done.', 'Done'],
    ['whitespace runs become one space', 'a \n\t b', 'a b'],
    ['90 characters stay whole', 'x'.repeat(90), 'x'.repeat(90)],
    ['over 90, no space: cut at 90', 'x'.repeat(100), `${'x'.repeat(90)}…`],
    [
      'over 90, the last space after 45: cut there',
      'x'.repeat(50) + ' ' + 'y'.repeat(60),
      `${'x'.repeat(50)}…`,
    ],
    ['over 90, words: cut at the last space', long, `${'word '.repeat(18).trim()}…`],
    [
      'over 90, the last space at 45 exactly: cut at 90',
      'x'.repeat(45) + ' ' + 'y'.repeat(60),
      `${'x'.repeat(45)} ${'y'.repeat(44)}…`,
    ],
    ['characters, not code units', '😀'.repeat(95), `${'😀'.repeat(90)}…`],
  ])('%s', (_name, text, expected) => {
    expect(shorten(text)).toBe(expected);
  });
});
