import { expect, it } from 'vitest';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { insertDrops } from '../changes/storeDrops';
import type { LibraryNotice } from '../changes/notices';
import { createLibrary } from '../store/createLibrary';
import { aiResultNotice, watchNewDrops } from './aiResult';

const draft = makeDrop({ id: 'd', status: 'draft', tags: [], categories: [] });

it.each([
  [
    { tags: ['tea', 'mine'], aiTags: ['tea'], categories: ['Food'], aiCategories: ['Food'] },
    { tag: '#tea', target: 'Food' },
  ],
  [{ tags: ['tea', 'cup'], aiTags: ['cup', 'tea'] }, { tag: '#tea #cup' }],
  [
    { categories: ['Food'], aiCategories: ['Food'], tags: ['mine'], aiTags: [] },
    { target: 'Food' },
  ],
  [{ tags: ['mine'], aiTags: [], categories: ['Mine'], aiCategories: [] }, null],
])('a read drop with %j tells %j', (read, told) => {
  const notice = aiResultNotice(draft, { ...draft, ...read, status: 'ready' });
  expect(notice).toEqual(told && { type: 'aiFiled', lasting: true, ...told });
});

it('tells once, when a followed drop is read, even if it was still reading when last seen', () => {
  const library = createLibrary();
  const told: LibraryNotice[] = [];
  const watcher = watchNewDrops(library, (notice) => told.push(notice));
  const other = makeDrop({ id: 'o', status: 'new' });
  insertDrops(library, [draft, other]);
  watcher.watch(draft);
  const filed = { tags: ['tea'], aiTags: ['tea'] };
  insertDrops(library, [
    { ...draft, status: 'reading' },
    { ...other, ...filed, status: 'ready' },
  ]);
  expect(told).toEqual([]);
  insertDrops(library, [{ ...draft, ...filed, status: 'ready' }]);
  insertDrops(library, [{ ...draft, ...filed, status: 'ready', title: 'again' }]);
  expect(told).toEqual([{ type: 'aiFiled', tag: '#tea', lasting: true }]);
  watcher.stop();
});
