import { isEmptyQuery, parse } from './query';

describe('parse', () => {
  test.each<[string, string[], string[], string]>([
    ['-draft notes', ['notes'], ['draft'], ''],
    ['-', ['-'], [], ''],
    ['--draft', [], ['-draft'], ''],
    ['#Travel @Alice', ['travel', 'alice'], [], 'travel alice'],
    ['-#design', [], ['design'], ''],
    ['  Café   NAÏVE  ', ['cafe', 'naive'], [], 'cafe naive'],
    ['ＴＥＳＳＥＬ Straße', ['tessel', 'strasse'], [], 'tessel strasse'],
    ['서울에서 카페', ['서울에서', '카페'], [], '서울에서 카페'],
  ])('%j', (query, include, exclude, phrase) => {
    expect(parse(query)).toEqual({ include, exclude, phrase });
  });

  test.each(['', '   ', '#', '@#', '-#', '-@'])('%j asks for nothing', (query) => {
    expect(isEmptyQuery(parse(query))).toBe(true);
  });
});
