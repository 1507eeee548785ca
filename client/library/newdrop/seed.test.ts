import { describe, expect, it } from 'vitest';
import { droppedSeed, pastedSeed } from './captureGestures';
import { seedText, sharedSeed, splitText } from './seed';

describe('what a new drop opens with', () => {
  it.each([
    ['https://a.example/x', { url: 'https://a.example/x', note: null }],
    [
      '  look at www.a.example/x, then  call\n me ',
      { url: 'https://www.a.example/x', note: 'look at , then call me' },
    ],
    [
      'first https://a.example and https://b.example',
      { url: 'https://a.example', note: 'first and https://b.example' },
    ],
    ['no link, www. or http://host', { url: null, note: 'no link, www. or http://host' }],
    ['   ', { url: null, note: null }],
  ])('%j splits into %j', (text, seed) => {
    expect(splitText(text)).toEqual(seed);
  });

  it('puts the note before the address, an empty line between', () => {
    expect(seedText({ url: 'https://a.example', note: 'why' })).toBe('why\n\nhttps://a.example');
    expect(seedText({ url: null, note: null })).toBe('');
  });

  it.each([
    [
      { url: 'https://a.example', text: 'see https://b.example', title: 'T' },
      { url: 'https://a.example', note: 'see https://b.example' },
    ],
    [
      { url: 'https://a.example', text: 'see https://a.example now', title: 'T' },
      { url: 'https://a.example', note: 'see now' },
    ],
    [
      { url: 'not a link', text: 'read https://b.example', title: null },
      { url: 'https://b.example', note: 'read' },
    ],
    [
      { url: null, text: 'https://b.example', title: 'The title' },
      { url: 'https://b.example', note: 'The title' },
    ],
    [
      { url: null, text: null, title: null },
      { url: null, note: null },
    ],
  ])('a share of %j opens %j', (share, seed) => {
    expect(sharedSeed(share)).toEqual(seed);
  });

  const payload = JSON.stringify({
    kind: 'tessel/drops',
    workspaceId: 'w',
    drops: [{ id: 'd', title: 'T', url: 'https://a.example' }],
  });

  it('opens on pasted text with a link, never on the payload of dragged drops', () => {
    expect(pastedSeed('read https://a.example')).toEqual({
      url: 'https://a.example',
      note: 'read',
    });
    expect(pastedSeed('just words')).toBeNull();
    expect(pastedSeed(payload)).toBeNull();
  });

  it('takes the first web address of a dropped list, else the dropped text', () => {
    const list = '# a comment\r\nfile:///home/a.txt\r\nhttps://a.example/p\r\nhttps://b.example';
    expect(droppedSeed(list, 'ignored')).toEqual({ url: 'https://a.example/p', note: null });
    expect(droppedSeed('', 'a thought www.b.example')).toEqual({
      url: 'https://www.b.example',
      note: 'a thought',
    });
    expect(droppedSeed('', 'only words')).toEqual({ url: null, note: 'only words' });
    expect(droppedSeed('', payload)).toBeNull();
    expect(droppedSeed('', '  ')).toBeNull();
  });
});
