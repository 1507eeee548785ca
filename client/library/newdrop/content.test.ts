import { describe, expect, it } from 'vitest';
import { classify, linksOf } from './content';

describe('what a new drop’s text holds', () => {
  it.each([
    ['', { kind: 'empty' }],
    ['<p>&nbsp;</p><br/>  ', { kind: 'empty' }],
    ['  https://example.com/a?b=1  ', { kind: 'link', url: 'https://example.com/a?b=1' }],
    ['<https://example.com>', { kind: 'link', url: 'https://example.com' }],
    ['[A page](https://example.com/p)', { kind: 'link', url: 'https://example.com/p' }],
    ['ftp://example.com', { kind: 'note', links: [], attachments: [] }],
    [
      'https://a.example https://b.example',
      {
        kind: 'note',
        links: ['https://a.example', 'https://b.example'],
        attachments: [],
      },
    ],
    [
      'See ![scan](drop:ABC-1) and [it](drop:abc-1)',
      {
        kind: 'note',
        links: [],
        attachments: ['abc-1'],
      },
    ],
  ])('%j', (text, content) => {
    expect(classify(text)).toEqual(content);
  });

  it('finds each address outside code once, without the punctuation that ends it', () => {
    const text = [
      'Read https://a.example/x. Then (https://b.example/y), “https://c.example/z”!',
      'Again https://a.example/x… and https://en.example/wiki/Foo_(bar)?',
      '`https://code.example/inline` and',
      '```',
      'https://code.example/fenced',
      '```',
    ].join('\n');
    expect(linksOf(text)).toEqual([
      'https://a.example/x',
      'https://b.example/y',
      'https://c.example/z',
      'https://en.example/wiki/Foo_(bar)',
    ]);
  });
});
