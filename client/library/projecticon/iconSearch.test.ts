import { describe, expect, test } from 'vitest';
import { iconOrder, queryWords, searchIcons } from './iconSearch';

const SET = {
  names: ['acorn', 'folder-open', 'star', 'folder', 'open-book', 'tag'],
  words: [
    'acorn nut food',
    'folder-open files',
    'star favorite',
    'folder files',
    'open-book read',
    'tag label',
  ],
};

describe('the icon search', () => {
  test('without a query the featured icons come first, then the set in its order', () => {
    expect(iconOrder(SET)).toEqual(['folder', 'star', 'tag', 'acorn', 'folder-open', 'open-book']);
    expect(searchIcons(SET, '  ')).toEqual(iconOrder(SET));
  });

  test.each([
    ['Folder', ['folder-open', 'folder']],
    ['open folder', ['folder-open']],
    ['open-folder', ['folder-open']],
    // Names first, then keywords.
    ['files', ['folder-open', 'folder']],
    ['o', ['acorn', 'folder-open', 'folder', 'open-book', 'star']],
    ['read', ['open-book']],
    ['nothing', []],
  ])('“%s” finds %j', (query, found) => {
    expect(searchIcons(SET, query)).toEqual(found);
  });

  test('a query is split at blanks and hyphens', () => {
    expect(queryWords(' Book-Open  now')).toEqual(['book', 'open', 'now']);
  });
});
