import { fileRecord, makeDrop } from '../../core/model/testing/makeDrop';
import { categorySlugs } from './categories';
import { countLibrary } from './counts';

describe('library counts', () => {
  const slugs = categorySlugs(
    ['reading', 'other'].map((slug, position) => ({
      slug,
      name: slug,
      description: '',
      position,
      autoArchive: false,
    })),
  );
  const drops = [
    makeDrop({ platform: 'web', tags: ['b'], categories: ['reading', 'gone'], reviewedAt: null }),
    makeDrop({ platform: 'x', tags: ['a', 'b'], categories: ['gone'], projectIds: ['p'] }),
    makeDrop({ platform: 'x', archived: true, favorite: true, reviewedAt: null, tags: ['c'] }),
    makeDrop({ platform: 'instagram', kind: 'image', tags: ['a'] }),
    makeDrop({ platform: 'upload', kind: 'file', file: fileRecord('a.pdf', 'pdf') }),
    makeDrop({ platform: 'upload', kind: 'file', title: 'sheet.csv' }),
  ];

  test('every count the sidebar shows', () => {
    expect(countLibrary(drops, slugs)).toEqual({
      unread: 1,
      all: 5,
      archive: 1,
      favorites: 1,
      // Equal counts in the order of the known sources: x before instagram before web.
      platforms: [
        ['x', 2],
        ['upload', 2],
        ['instagram', 1],
        ['web', 1],
      ],
      categories: { reading: 1, other: 1 },
      projects: { p: 1 },
      tags: [
        ['a', 2],
        ['b', 2],
        ['c', 1],
      ],
      allFiles: 3,
      files: [
        ['pdf', 1],
        ['spreadsheet', 1],
        ['image', 1],
      ],
    });
  });

  test('without categories loaded, a drop counts in its own', () => {
    expect(countLibrary(drops, new Set()).categories).toEqual({ reading: 1, gone: 2 });
  });
});
