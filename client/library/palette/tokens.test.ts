import { describe, expect, test } from 'vitest';
import { EMPTY_FILTERS, type FilterGroup } from '../derive/filters';
import { takeToken, withTokenChip, type TokenChip } from './tokens';

describe('tokens typed in the palette', () => {
  test.each<[string, string, number | null, ReturnType<typeof takeToken>]>([
    [
      'a tag, lower-cased',
      '#Recipes',
      null,
      { chip: { field: 'tag', value: 'recipes' }, text: '', caret: 0 },
    ],
    [
      'a tag after words',
      'pasta #Italian',
      null,
      { chip: { field: 'tag', value: 'italian' }, text: 'pasta ', caret: 6 },
    ],
    ['a tag with a second #', '#a#b', null, null],
    ['a lone #', 'pasta #', null, null],
    [
      'a tag in Korean',
      '#요리',
      null,
      { chip: { field: 'tag', value: '요리' }, text: '', caret: 0 },
    ],
    ['a type', 'type:video', null, { chip: { field: 'type', value: 'video' }, text: '', caret: 0 }],
    [
      'a type in capitals, normalised',
      'Type:Presentation',
      null,
      { chip: { field: 'type', value: 'slides' }, text: '', caret: 0 },
    ],
    ['files', 'type:file', null, { chip: { field: 'type', value: 'files' }, text: '', caret: 0 }],
    ['an unknown type', 'type:movie', null, null],
    ['a type with nothing after it', 'type:', null, null],
    [
      'a site without www., lower-cased',
      'site:WWW.Example.COM',
      null,
      { chip: { field: 'site', value: 'example.com' }, text: '', caret: 0 },
    ],
    ['a site with nothing after it', 'site:', null, null],
    ['a plain word', 'pasta', null, null],
    ['nothing', '', null, null],
    ['blanks before the caret', '#tag ', null, null],
    [
      'a token before the caret, words after it',
      '#tag pasta',
      4,
      { chip: { field: 'tag', value: 'tag' }, text: ' pasta', caret: 0 },
    ],
    ['the caret inside a word', 'pasta #tag', 3, null],
  ])('%s: %j', (_, text, caret, expected) => {
    expect(takeToken(text, caret ?? text.length)).toEqual(expected);
  });
});

describe('a token’s chip', () => {
  const values = (group: FilterGroup) =>
    group.rules.map((rule) => [rule.path, rule.operator, rule.negated ?? false, rule.value]);
  const tag = (value: string): TokenChip => ({ field: 'tag', value });

  test('starts a chip of its field, then joins it', () => {
    const one = withTokenChip(EMPTY_FILTERS, tag('tea'));
    const two = withTokenChip(withTokenChip(one, { field: 'site', value: 'a.com' }), tag('cups'));
    expect(values(two)).toEqual([
      ['tag', 'is', false, ['tea', 'cups']],
      ['site', 'is', false, ['a.com']],
    ]);
    expect(withTokenChip(two, tag('tea'))).toBe(two);
  });

  test.each([
    ['is_not', undefined],
    ['is', true],
  ] as const)('leaves an inverted chip (%s, negated %s) alone', (operator, negated) => {
    const inverted: FilterGroup = {
      ...EMPTY_FILTERS,
      rules: [{ id: 'r', type: 'rule', path: 'tag', operator, value: ['old'], negated }],
    };
    expect(values(withTokenChip(inverted, tag('new')))).toEqual([
      ['tag', operator, negated ?? false, ['old']],
      ['tag', 'is', false, ['new']],
    ]);
  });
});
