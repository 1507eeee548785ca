import type { Category } from '../../core/model/library';
import { fileRecord, makeDrop } from '../../core/model/testing/makeDrop';
import { categorySlugs, effectiveCategories } from './categories';
import { viewTest } from './view';
import { parseViewKey, type ViewKey } from './viewKey';

describe('view keys read from outside', () => {
  test.each([
    ['all', 'all'],
    ['inbox', 'all'],
    ['favorites', 'favorites'],
    ['archive', 'archive'],
    ['trash', 'trash'],
    ['tags', 'tags'],
    ['platform:youtube', 'platform:youtube'],
    ['platform:myspace', 'all'],
    ['category:recipes', 'category:recipes'],
    ['category:', 'all'],
    ['project:3f2a', 'project:3f2a'],
    ['tag:#Travel', 'tag:travel'],
    ['tag:', 'all'],
    ['file:all', 'file:all'],
    ['file:pdf', 'file:pdf'],
    ['file:presentation', 'file:slides'],
    ['file:code', 'file:text'],
    ['file:movies', 'all'],
    ['settings', 'all'],
    ['', 'all'],
    [null, 'all'],
  ])('%s reads as %s', (raw, expected) => {
    expect(parseViewKey(raw)).toBe(expected);
  });
});

const categories: Category[] = ['reading', 'other'].map((slug, position) => ({
  slug,
  name: slug,
  description: '',
  position,
  autoArchive: false,
}));

describe('effective categories', () => {
  test.each([
    ['no categories loaded: the drop’s own', [], ['gone'], ['gone']],
    ['known ones kept, unknown dropped', categories, ['gone', 'reading'], ['reading']],
    ['all unknown: other', categories, ['gone'], ['other']],
    ['all unknown, no other category: none', categories.slice(0, 1), ['gone'], []],
    ['no categories at all: none', categories, [], []],
  ])('%s', (_name, list, own, expected) => {
    const drop = makeDrop({ categories: own });
    expect(effectiveCategories(drop, categorySlugs(list))).toEqual(expected);
  });
});

describe('view membership', () => {
  const pdf = makeDrop({ kind: 'file', file: fileRecord('a.pdf', 'pdf') });
  const deck = makeDrop({ kind: 'file', title: 'Pitch.key', file: null });
  const image = makeDrop({ kind: 'image' });
  const archived = makeDrop({ archived: true, favorite: true, tags: ['travel'] });
  const reel = makeDrop({ platform: 'instagram', categories: ['gone'], projectIds: ['p1'] });
  const drops = [pdf, deck, image, archived, reel];
  const slugs = categorySlugs(categories);

  test.each<[ViewKey, typeof drops]>([
    ['all', [pdf, deck, image, reel]],
    ['favorites', [archived]],
    ['archive', [archived]],
    ['tags', []],
    ['platform:instagram', [reel]],
    ['category:other', [reel]],
    ['project:p1', [reel]],
    ['tag:travel', [archived]],
    ['file:all', [pdf, deck, image]],
    ['file:pdf', [pdf]],
    ['file:slides', [deck]],
    ['file:image', [image]],
    [parseViewKey('file:presentation'), [deck]],
  ])('%s', (view, expected) => {
    expect(drops.filter(viewTest(view, slugs))).toEqual(expected);
  });
});
