import type { Status } from '../../core/model/status';
import { emptyStateFor, type EmptyInput } from './emptyState';
import { listMode } from './listMode';
import { titleText } from './titleText';
import { fileRecord, makeDrop } from '../../core/model/testing/makeDrop';

describe('what the list area shows', () => {
  const ready = {
    load: 'ready' as const,
    partial: false,
    view: 'all' as const,
    trash: null,
    trashError: null,
    layout: 'table' as const,
    sort: { column: 'saved' as const, direction: 'desc' as const },
    query: '',
  };
  const partial = { ...ready, partial: true };
  test.each([
    ['the first load failed', { ...ready, load: 'error' as const }, 5, false, 'loadError'],
    [
      'loading until the first load ends',
      { ...ready, load: 'loading' as const },
      0,
      false,
      'loading',
    ],
    [
      'the Trash failed to load',
      { ...ready, view: 'trash' as const, trashError: 'network' },
      0,
      false,
      'trashError',
    ],
    ['the Trash is on its way', { ...ready, view: 'trash' as const }, 0, false, 'trashLoading'],
    ['an empty list', ready, 0, false, 'empty'],
    ['the gallery', { ...ready, layout: 'gallery' as const }, 3, false, 'gallery'],
    [
      'never a gallery in the Trash',
      { ...ready, view: 'trash' as const, trash: [], layout: 'gallery' as const },
      3,
      true,
      'compact',
    ],
    ['a narrow window', ready, 3, true, 'compact'],
    ['a wide window', ready, 3, false, 'table'],
    ['the first part of a library still coming in, newest first', partial, 3, false, 'table'],
    ['no "No drops" while the rest may hold some', partial, 0, false, 'loading'],
    [
      'no part shown in an order the rest would upset',
      { ...partial, sort: { column: 'title' as const, direction: 'asc' as const } },
      3,
      false,
      'loading',
    ],
    ['no search of part of the library', { ...partial, query: 'cat' }, 3, false, 'loading'],
    [
      'the Trash is no part of it',
      { ...partial, view: 'trash' as const, trash: [] },
      0,
      false,
      'empty',
    ],
  ])('%s', (_name, state, count, narrow, expected) => {
    expect(listMode(state, count, narrow)).toBe(expected);
  });
});

describe('empty states', () => {
  const base: EmptyInput = {
    view: 'all',
    narrowed: false,
    query: '',
    workspaceEmpty: true,
    status: null,
    uploads: false,
  };
  const connected = { slack: { state: 'active' } } as Status;
  test.each<[string, Partial<EmptyInput>, string, string, string[]]>([
    [
      'a search with no match in All drops',
      { narrowed: true, query: 'x' },
      'noMatchQuery',
      'tryOther',
      ['clear'],
    ],
    [
      'a search elsewhere offers all drops',
      { view: 'favorites', narrowed: true, query: 'x' },
      'noMatchQuery',
      'tryOther',
      ['clear', 'searchAll'],
    ],
    ['filters only', { view: 'archive', narrowed: true }, 'noMatch', 'tryOther', ['clear']],
    [
      'an empty workspace with apps connected',
      { status: connected },
      'noDrops',
      'fromApps',
      ['importBookmarks'],
    ],
    [
      'with uploads too',
      { status: connected, uploads: true },
      'noDrops',
      'fromAppsUploads',
      ['importBookmarks', 'upload'],
    ],
    ['an empty workspace, nothing connected', {}, 'noDrops', 'connectBody', ['connect']],
    ['file views', { view: 'file:pdf' }, 'noFiles', 'noFilesBodyOff', ['browseAll']],
    ['a project', { view: 'project:p' }, 'noProjectDrops', 'noProjectDropsBody', ['browseAll']],
    ['Favorites', { view: 'favorites' }, 'noFavorites', 'noFavoritesBody', []],
    ['Archive', { view: 'archive' }, 'archiveEmpty', 'archiveEmptyBody', []],
    ['Trash', { view: 'trash' }, 'trashEmpty', 'trashEmptyBody', []],
    ['another view', { view: 'platform:x' }, 'nothing', 'nothingBody', []],
  ])('%s', (_name, change, title, body, actions) => {
    expect(emptyStateFor({ ...base, ...change })).toEqual({ title, body, actions });
  });
});

describe('the title a row shows', () => {
  const t = (key: string) => `<${key}>`;
  test.each([
    ['the display title', makeDrop({ title: 'Hello' }), 'Hello'],
    [
      'a file with a record: its name',
      makeDrop({ kind: 'file', file: fileRecord('deck.pdf', 'pdf') }),
      'deck.pdf',
    ],
    [
      'a file without a record or note shows its kind',
      makeDrop({ kind: 'file' }),
      '<library.kinds.file>',
    ],
    [
      'an image with nothing to show',
      makeDrop({ kind: 'image', summary: 'Sunset' }),
      '<library.kinds.image>',
    ],
    ['any other drop with nothing to show', makeDrop({ kind: 'link' }), '<library.kinds.untitled>'],
  ])('%s', (_name, drop, expected) => {
    expect(titleText(drop, t)).toBe(expected);
  });
});
