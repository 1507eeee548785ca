import type { Drop } from '../../core/model/drop';
import type { Category } from '../../core/model/library';
import { sortNewestFirst } from '../../core/model/dropOrder';
import { makeDrop } from '../../core/model/testing/makeDrop';
import type { ViewKey } from '../derive/viewKey';
import type { Sort } from '../derive/sort';
import { countLibrary, countsOf } from '../derive/counts';
import { viewTally } from '../derive/viewTally';
import { tagUses } from '../filters/quickChips';
import { createLibrary } from '../store/createLibrary';
import { replaceDrops } from './storeDrops';

const at = (n: number) => new Date(Date.UTC(2025, 0, 1) + n * 3_600_000).toISOString();

/** Four hundred drops newest first, every fifth pinned and every third a favourite. */
const many = () =>
  sortNewestFirst(
    Array.from({ length: 400 }, (_, n) =>
      makeDrop({
        id: `d${String(n).padStart(3, '0')}`,
        title: `Title ${(n * 7) % 400}`,
        savedAt: at(n),
        pinnedAt: n % 5 === 0 ? at(n) : null,
        favorite: n % 3 === 0,
      }),
    ),
  );

function libraryOf(drops: Drop[], view: ViewKey, sort?: Sort) {
  const library = createLibrary();
  library.access.write({ byId: new Map(drops.map((d) => [d.id, d])), drops, load: 'ready' });
  library.openView(view);
  if (sort) library.setSort(sort);
  return library;
}

// One list of categories, as the store holds one.
const NONE: Category[] = [];
const ids = (list: readonly Drop[]) => list.map((drop) => drop.id);
const ALL = Array.from({ length: 400 }, (_, n) => `d${String(n).padStart(3, '0')}`);

describe('drops replaced in the store', () => {
  test.each<[string, ViewKey, (drop: Drop) => Partial<Drop>, string[], Sort?]>([
    [
      'favourites in All drops',
      'all',
      (d) => ({ favorite: !d.favorite }),
      ['d004', 'd017', 'd030'],
    ],
    ['many favourites in All drops', 'all', (d) => ({ favorite: !d.favorite }), ALL.slice(8, 20)],
    ['a tag on most drops', 'all', (d) => ({ tags: [...d.tags, 'most'] }), ALL.slice(50, 350)],
    [
      'favourites taken off in Favorites',
      'favorites',
      () => ({ favorite: false }),
      ['d003', 'd009'],
    ],
    ['favourites added in Favorites', 'favorites', () => ({ favorite: true }), ['d001', 'd022']],
    ['a title', 'all', () => ({ title: 'Renamed' }), ['d007']],
    [
      'titles, sorted by title',
      'all',
      (d) => ({ title: `A ${d.id}` }),
      ['d011', 'd031'],
      {
        column: 'title',
        direction: 'asc',
      },
    ],
    ['pins', 'all', (d) => ({ pinnedAt: d.pinnedAt ? null : at(1) }), ['d005', 'd006']],
    ['a drop out of the view', 'favorites', () => ({ title: 'Quiet' }), ['d001']],
  ])('%s: the list is what a fresh one would be', (_name, view, change, changed, sort) => {
    const library = libraryOf(many(), view, sort);
    const before = library.select.visible(library.store.getState());
    const tallies = (drops: readonly Drop[], shown: readonly Drop[]) => ({
      counts: countsOf({ drops, categories: NONE }),
      view: viewTally({ drops, trash: null, view, categories: NONE }),
      tags: tagUses(shown),
    });
    tallies(library.access.read().drops, before);
    const { byId } = library.access.read();
    replaceDrops(
      library,
      changed.map((id) => {
        const drop = byId.get(id) as Drop;
        return { ...drop, ...change(drop) };
      }),
    );
    const after = library.select.visible(library.store.getState());
    const held = sortNewestFirst([...library.access.read().byId.values()]);
    expect(library.access.read().drops).toEqual(held);
    const fresh = libraryOf(held, view, sort);
    const expected = fresh.select.visible(fresh.store.getState());
    expect(ids(after)).toEqual(ids(expected));
    expect(after.every((drop, place) => drop === expected[place])).toBe(true);
    // Counted by mending the last counts, they are what counting afresh finds.
    const mended = tallies(library.access.read().drops, after);
    expect(mended).toEqual({
      counts: { value: countLibrary(held, new Set()) },
      view: viewTally({ drops: [...held], trash: null, view, categories: NONE }),
      tags: tagUses([...expected]),
    });
    // Drops that did not change are the very ones shown before.
    for (const drop of after) if (!changed.includes(drop.id)) expect(before).toContain(drop);
  });

  test('changes no count shows leave the counts as they were, the very same', () => {
    const library = libraryOf(many(), 'all');
    const counted = () => countsOf({ drops: library.access.read().drops, categories: NONE });
    const before = counted();
    const drop = library.access.read().byId.get('d007') as Drop;
    // Two changes before the counts are asked for again: the list between is skipped.
    replaceDrops(library, [{ ...drop, title: 'Renamed' }]);
    replaceDrops(library, [{ ...drop, title: 'Renamed again' }]);
    expect(counted()).toBe(before);
    replaceDrops(library, [{ ...drop, favorite: !drop.favorite }]);
    expect(counted()).not.toBe(before);
  });
});
