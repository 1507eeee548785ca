import { searchTags, tagQueryWords } from './tagSearch';

const tags: [string, number][] = [
  ['web-design', 3],
  ['design', 9],
  ['recipes', 3],
  ['webgl', 1],
];

describe('tag search', () => {
  test('words split at blanks and hyphens, without hash signs, lower-cased', () => {
    expect(tagQueryWords('  #Web-DESIGN  x ')).toEqual(['web', 'design', 'x']);
  });

  test.each([
    ['', 'mostUsed', ['design', 'recipes', 'web-design', 'webgl']],
    ['', 'aToZ', ['design', 'recipes', 'web-design', 'webgl']],
    ['#web', 'mostUsed', ['web-design', 'webgl']],
    ['design web', 'aToZ', ['web-design']],
    ['nothing', 'mostUsed', []],
  ] as const)('%s by %s', (query, order, expected) => {
    expect(searchTags(tags, query, order).map(([tag]) => tag)).toEqual(expected);
  });
});
