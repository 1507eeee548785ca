import { viewAddress } from './viewAddress';

describe('the address of a view', () => {
  test.each([
    [
      'sets the view, keeping other parameters',
      'https://a.b/?drop=1',
      'favorites',
      '/?drop=1&view=favorites',
    ],
    ['drops ask and guides', 'https://a.b/?ask=hi&view=all&guides=1', 'archive', '/?view=archive'],
    [
      'keeps the path and the hash',
      'https://a.b/app?x=1#top',
      'tag:idea',
      '/app?x=1&view=tag%3Aidea#top',
    ],
    ['nothing when the address would not change', 'https://a.b/?view=trash', 'trash', null],
  ] as const)('%s', (_name, current, view, expected) => {
    expect(viewAddress(current, view)).toBe(expected);
  });
});
