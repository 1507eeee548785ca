import { highlight } from './highlight';

/** The pieces of `text` that `query` highlights. */
const marked = (text: string, query: string) =>
  highlight(text, query).map(([start, end]) => text.slice(start, end));

describe('highlight', () => {
  test.each<[string, string, string, string[]]>([
    ['an accent', 'Café Crème', 'cafe creme', ['Café', 'Crème']],
    ['a decomposed accent', 'Cafe\u0301 au lait', 'café', ['Cafe\u0301']],
    ['a sharp s, whole word', 'Straße 5', 'strasse', ['Straße']],
    ['a sharp s, half of it', 'Straße 5', 'ss', ['ß']],
    ['a dotted capital I', 'İstanbul trip', 'istanbul', ['İstanbul']],
    ['a ligature', 'The ﬁnal ﬁle', 'file', ['ﬁle']],
    ['full-width letters', 'ＴＥＳＳＥＬ notes', 'tessel', ['ＴＥＳＳＥＬ']],
    ['Korean', '서울에서 카페 투어', '카페', ['카페']],
    ['Korean, decomposed', '서울 카페'.normalize('NFD'), '카페', ['카페'.normalize('NFD')]],
    ['after an emoji', '😀 café', 'cafe', ['café']],
    ['a Korean word through its stem', '서울 여행 기록', '서울에서', ['서울']],
    [
      'a misspelt word through the word near it',
      'Best restaurant in town',
      'restaurnt',
      ['restaurant'],
    ],
    ['a short misspelt word is not tried', 'The cafe', 'cafx', []],
    ['single characters are not marked', 'a b c', 'a b', []],
    ['touching ranges are one', 'abcdef', 'abc def', ['abcdef']],
    ['overlapping occurrences are one', 'aaaa', 'aa', ['aaaa']],
    ['separate words stay apart', 'New York', 'new york', ['New', 'York']],
    ['exclude words are not marked', 'draft notes', '-draft notes', ['notes']],
  ])('%s', (_name, text, query, expected) => {
    expect(marked(text, query)).toEqual(expected);
  });
});
