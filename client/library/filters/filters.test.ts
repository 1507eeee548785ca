import { act, renderHook } from '@testing-library/react';
import { fileRecord, makeDrop } from '../../core/model/testing/makeDrop';
import { createLibrary } from '../store/createLibrary';
import { EMPTY_FILTERS } from '../derive/filters';
import { filterOptions } from './filterOptions';
import { chipRule, withFieldValues } from './filterRules';
import { candidateTags, chipsThatFit, tagUses } from './quickChips';
import { FILTER_CLOCK_MS, useFilterClock } from './useFilterClock';

describe('quick-filter chips', () => {
  const drops = [
    makeDrop({ tags: ['b', 'a'], reviewedAt: null }),
    makeDrop({ tags: ['a', 'c'], reviewedAt: null, archived: true }),
    makeDrop({ tags: ['c', 'a'] }),
  ];

  test('candidates: active first, then by use with ties by name, at most twelve or every active one', () => {
    const uses = tagUses(drops);
    expect('value' in uses && candidateTags(uses.value, ['c'])).toEqual(['c', 'a', 'b']);
    const many = Array.from(
      { length: 20 },
      (_, i) => [`t${String(i).padStart(2, '0')}`, 1] as [string, number],
    );
    expect(candidateTags(many, [])).toHaveLength(12);
    const active = many.slice(0, 14).map(([tag]) => tag);
    expect(candidateTags(many, active)).toEqual(active);
  });

  test.each([
    // 400 - 132 = 268 of room: 100+6, 100+6 fit, the third does not.
    ['chips in order until one does not fit', [100, 100, 60], 400, null, 0, 2],
    ['the New chip and its gap come off first', [100, 100], 400, 60, 0, 1],
    ['never fewer than the active chips', [300, 300, 300], 400, null, 2, 2],
    ['a later small chip is not squeezed in', [270, 10], 400, null, 0, 0],
  ])('%s', (_name, widths, row, newChip, active, expected) => {
    expect(chipsThatFit(widths, row, newChip, active)).toBe(expected);
  });
});

describe('filter menus', () => {
  const categories = [
    { slug: 'reading', name: 'Reading', description: '', position: 0, autoArchive: false },
  ];
  const drops = [
    makeDrop({ platform: 'youtube', url: 'https://www.youtube.com/x', categories: ['reading'] }),
    makeDrop({
      kind: 'file',
      platform: 'upload',
      file: fileRecord('a.pdf', 'pdf'),
      addedBy: { id: 'u1', name: 'Ann', image: null },
    }),
    makeDrop({ kind: 'image', platform: 'upload', addedBy: { id: 'u2', name: 'Bo', image: null } }),
  ];
  const base = { viewDrops: drops, categories, projects: [], sharedWorkspace: true };

  test('types: the fixed ones, files after image, file kinds present, note last', () => {
    const options = filterOptions({ ...base, view: 'all' });
    expect(options.type?.map((o) => o.value)).toEqual([
      'post',
      'link',
      'video',
      'image',
      'files',
      'pdf',
      'note',
    ]);
    expect(options.platform).toEqual([
      { value: 'upload', count: 2 },
      { value: 'youtube', count: 1 },
    ]);
    expect(options.ext).toEqual([{ value: 'pdf', count: 1 }]);
    expect(options.site).toEqual([{ value: 'youtube.com', count: 1 }]);
    expect(options.category).toEqual([{ value: 'reading', name: 'Reading', count: 1 }]);
    expect(options.project).toBeUndefined();
    expect(options.addedBy?.map((o) => o.name)).toEqual(['Ann', 'Bo']);
  });

  test('a view leaves out its own field', () => {
    expect(filterOptions({ ...base, view: 'platform:upload' }).platform).toBeUndefined();
    expect(filterOptions({ ...base, view: 'favorites' }).favorite).toBeUndefined();
    expect(filterOptions({ ...base, view: 'category:reading' }).category).toBeUndefined();
    expect(filterOptions({ ...base, view: 'tag:x' }).tag).toBeUndefined();
    expect(filterOptions({ ...base, view: 'file:all' }).type?.map((o) => o.value)).not.toContain(
      'files',
    );
    expect(filterOptions({ ...base, view: 'all', sharedWorkspace: false }).addedBy).toBeUndefined();
  });

  test('a ready-made chip edits its own rule, and an empty chip removes it', () => {
    const one = withFieldValues(EMPTY_FILTERS, 'platform', ['x']);
    const two = withFieldValues(one, 'platform', ['x', 'web']);
    expect(two.rules).toHaveLength(1);
    expect(chipRule(two, 'platform')?.value).toEqual(['x', 'web']);
    expect(withFieldValues(two, 'platform', []).rules).toEqual([]);
  });
});

describe('time ranges', () => {
  afterEach(() => vi.useRealTimers());

  test('"Today" follows the clock: past midnight a drop of the day before leaves the list', () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    vi.setSystemTime(new Date(2025, 5, 15, 23, 59, 40));
    const drop = makeDrop({ id: 'a', savedAt: new Date(2025, 5, 15, 9).toISOString() });
    const library = createLibrary();
    library.access.write({ load: 'ready', drops: [drop], byId: new Map([['a', drop]]) });
    library.setFilters(withFieldValues(EMPTY_FILTERS, 'saved', ['today']));
    const shown = () => library.select.visible(library.store.getState()).map(({ id }) => id);
    const { unmount } = renderHook(() => useFilterClock(library));
    expect(shown()).toEqual(['a']);
    act(() => vi.advanceTimersByTime(FILTER_CLOCK_MS));
    expect(shown()).toEqual([]);
    unmount();
  });
});
