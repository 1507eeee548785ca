import { cardOf, layoutOf, parseViewPrefs, sortOf } from './viewPrefs';
import {
  DEFAULT_SIDEBAR,
  clampSidebarWidth,
  inUserOrder,
  parseSidebarConfig,
} from './sidebarConfig';

describe('stored view preferences', () => {
  test.each([
    [
      'a stored layout other than gallery is table',
      { all: { layout: 'grid' } },
      'table',
      'saved-desc',
    ],
    [
      'gallery and a known sort',
      { all: { layout: 'gallery', sort: 'title-asc' } },
      'gallery',
      'title-asc',
    ],
    ['an unknown sort column', { all: { sort: 'colour-asc' } }, 'table', 'saved-desc'],
    ['an unknown direction', { all: { sort: 'title-up' } }, 'table', 'saved-desc'],
    ['an entry that is not a record', { all: 'gallery' }, 'table', 'saved-desc'],
    ['corrupt storage', 'not json', 'table', 'saved-desc'],
    ['nothing stored', undefined, 'table', 'saved-desc'],
  ])('%s', (_name, stored, layout, sort) => {
    const prefs = parseViewPrefs(stored)['all'];
    expect(layoutOf(prefs)).toBe(layout);
    const { column, direction } = sortOf(prefs);
    expect(`${column}-${direction}`).toBe(sort);
  });

  test('card fields default as documented and take stored booleans only', () => {
    const prefs = parseViewPrefs({ all: { card: { summary: true, tags: 'no', saved: true } } });
    expect(cardOf(prefs['all'])).toEqual({
      type: true,
      author: true,
      platform: true,
      tags: true,
      summary: true,
      saved: true,
    });
    expect(cardOf(undefined)).toEqual({
      type: true,
      author: true,
      platform: true,
      tags: true,
      summary: false,
      saved: false,
    });
  });
});

describe('sidebar configuration repair', () => {
  test.each([
    ['nothing stored', undefined, DEFAULT_SIDEBAR],
    ['not a record', [1, 2], DEFAULT_SIDEBAR],
    [
      'unknown sections dropped, missing appended in default order, repeats once',
      { order: ['tags', 'bogus', 'files', 'tags'] },
      { ...DEFAULT_SIDEBAR, order: ['tags', 'files', 'projects', 'categories', 'platforms'] },
    ],
    [
      'rows outside the list keep the default; tags never all',
      { rows: { projects: 7, files: 'all', categories: 20, tags: 'all' } },
      {
        ...DEFAULT_SIDEBAR,
        rows: { projects: 5, files: 'all', categories: 20, platforms: 5, tags: 20 },
      },
    ],
    [
      'hidden, collapsed, item order and hidden views keep known values',
      {
        hidden: ['tags', 'nope'],
        collapsed: ['files'],
        itemOrder: { tags: ['b', 'a', 3], colours: ['x'] },
        hiddenViews: ['trash', 'favorites'],
      },
      {
        ...DEFAULT_SIDEBAR,
        hidden: ['tags'],
        collapsed: ['files'],
        itemOrder: { tags: ['b', 'a'] },
        hiddenViews: ['trash'],
      },
    ],
  ])('%s', (_name, stored, expected) => {
    expect(parseSidebarConfig(stored)).toEqual(expected);
  });

  test.each([
    [100, 220],
    [300.4, 300],
    [900, 480],
    [Number.NaN, 270],
  ])('width %s is kept as %s', (width, expected) => {
    expect(clampSidebarWidth(width)).toBe(expected);
  });

  test('a user item order puts its items first, the rest after in their own order', () => {
    expect(inUserOrder(['a', 'b', 'c', 'd'], (x) => x, ['c', 'gone', 'a'])).toEqual([
      'c',
      'a',
      'b',
      'd',
    ]);
  });
});
