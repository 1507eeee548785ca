import type { Drop } from '../../core/model/drop';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { EMPTY_FILTERS } from './filters';
import { DEFAULT_SORT } from './sort';
import { rank } from '../search';
import { computeVisible, type ListInput } from './visible';

const day = (n: number) => `2025-02-${String(n).padStart(2, '0')}T00:00:00.000Z`;

const paris = makeDrop({ id: 'paris', title: 'Paris trip', savedAt: day(1), tags: ['travel'] });
const rome = makeDrop({ id: 'rome', title: 'Rome trip', savedAt: day(2), archived: true });
const pinned = makeDrop({ id: 'pin', title: 'Pinned note', savedAt: day(3), pinnedAt: day(3) });
const fav = makeDrop({
  id: 'fav',
  title: 'Zurich trip',
  savedAt: day(4),
  favorite: true,
  reviewedAt: null,
});
const drops = [paris, rome, pinned, fav];

function input(change: Partial<ListInput> = {}): ListInput {
  return {
    drops,
    trash: null,
    view: 'all',
    query: '',
    inside: null,
    filters: EMPTY_FILTERS,
    tagFilters: [],
    unreadOnly: false,
    sort: DEFAULT_SORT,
    keep: {},
    categories: [],
    ...change,
  };
}

const ids = (list: Drop[] | null) => list?.map((drop) => drop.id);
const visible = (change: Partial<ListInput>) =>
  ids(computeVisible(input(change), rank, 'en', Date.now()));

describe('the visible list', () => {
  test.each<[string, Partial<ListInput>, string[]]>([
    ['All drops, pinned first, then newest', {}, ['pin', 'fav', 'paris']],
    [
      'pinned first in every sort',
      { sort: { column: 'title', direction: 'asc' } },
      ['pin', 'paris', 'fav'],
    ],
    ['a search in All drops finds archived drops too', { query: 'trip' }, ['fav', 'rome', 'paris']],
    [
      'the same search in Favorites finds only favourites',
      { view: 'favorites', query: 'trip' },
      ['fav'],
    ],
    [
      'a search with another sort is sorted by it',
      { query: 'trip', sort: { column: 'title', direction: 'asc' } },
      ['paris', 'rome', 'fav'],
    ],
    ['tag chips: every tag', { tagFilters: ['travel'] }, ['paris']],
    ['unread only', { unreadOnly: true }, ['fav']],
    [
      'unread only keeps drops opened meanwhile',
      { unreadOnly: true, keep: { paris: true } },
      ['fav', 'paris'],
    ],
    ['the Trash list, unpinned', { view: 'trash', trash: [pinned, paris] }, ['pin', 'paris']],
    ['the Trash before it is fetched', { view: 'trash' }, []],
    ['the tags page has no drops', { view: 'tags' }, []],
  ])('%s', (_name, change, expected) => {
    expect(visible(change)).toEqual(expected);
  });

  test('in the Trash pinned drops are not moved up', () => {
    const older = makeDrop({ id: 'old', savedAt: day(9), pinnedAt: null });
    const pinnedOld = makeDrop({ id: 'po', savedAt: day(1), pinnedAt: day(1) });
    expect(visible({ view: 'trash', trash: [pinnedOld, older] })).toEqual(['old', 'po']);
  });

  test('server finds for the same query come after the local ones, if they pass the view', () => {
    const inside = { query: ' trip ', ids: ['pin', 'rome', 'fav'], places: {} };
    expect(visible({ view: 'favorites', query: 'trip', inside })).toEqual(['fav']);
    expect(visible({ query: 'trip', inside })).toEqual(['pin', 'fav', 'rome', 'paris']);
    expect(visible({ query: 'rome', inside })).toEqual(['rome']);
  });
});
