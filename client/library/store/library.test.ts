import type { Drop } from '../../core/model/drop';
import { TesselApiError } from '../../core/api/errors';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { createLibrary } from './createLibrary';

const day = (n: number) => `2025-02-${String(n).padStart(2, '0')}T00:00:00.000Z`;

function libraryWith(drops: Drop[]) {
  const library = createLibrary();
  const reviewed: string[] = [];
  const pushed: string[] = [];
  const notFound = vi.fn();
  library.configure({
    markReviewed: (id) => reviewed.push(id),
    pushAddress: (view) => pushed.push(view),
    dropNotFound: notFound,
    workspaceId: () => 'ws1',
  });
  library.access.write({ byId: new Map(drops.map((d) => [d.id, d])), drops, load: 'ready' });
  return { library, reviewed, pushed, notFound, state: () => library.store.getState() };
}

// Five drops, newest first: e d c b a.
const five = () => ['a', 'b', 'c', 'd', 'e'].map((id, i) => makeDrop({ id, savedAt: day(i + 1) }));

beforeEach(() => localStorage.clear());

describe('selection and the panel', () => {
  test('a plain click selects and opens; on the open drop it closes the panel and keeps it selected', () => {
    const { library, state } = libraryWith(five());
    library.click('c', false, false);
    expect(state()).toMatchObject({ activeId: 'c', panelOpen: true, selection: { ids: ['c'] } });
    library.click('c', false, false);
    expect(state()).toMatchObject({ panelOpen: false, selection: { ids: ['c'], anchor: 'c' } });
  });

  test('toggle and range clicks select without opening, in list order from the anchor', () => {
    const { library, state } = libraryWith(five());
    library.click('d', true, false);
    library.click('b', false, true);
    expect(state().selection).toEqual({ ids: ['d', 'c', 'b'], anchor: 'd' });
    expect(state()).toMatchObject({ activeId: 'b', panelOpen: false });
    library.click('e', true, false);
    library.click('d', true, true);
    expect(state().selection.ids).toEqual(['d', 'c', 'b', 'e']);
    library.click('d', true, false);
    expect(state().selection.ids).toEqual(['c', 'b', 'e']);
  });

  test('a range click without a visible anchor starts at the first drop', () => {
    const { library, state } = libraryWith(five());
    library.click('c', false, true);
    expect(state().selection.ids).toEqual(['e', 'd', 'c']);
  });

  test('in select mode a plain click toggles', () => {
    const { library, state } = libraryWith(five());
    library.toggleSelectMode();
    library.click('a', false, false);
    library.click('b', false, false);
    expect(state()).toMatchObject({ panelOpen: false, selection: { ids: ['a', 'b'] } });
  });

  test('move starts from either end, clamps, and opens while the panel is open', () => {
    const backward = libraryWith(five());
    backward.library.move(-1, false);
    expect(backward.state()).toMatchObject({ activeId: 'a', panelOpen: false });
    backward.library.move(1, false);
    expect(backward.state().activeId).toBe('a');
    const { library, state, reviewed } = libraryWith(five());
    library.move(1, false);
    expect(state()).toMatchObject({ activeId: 'e', selection: { ids: ['e'] } });
    library.move(-1, false);
    expect(state().activeId).toBe('e');
    library.openDrop('e');
    library.move(1, false);
    expect(state()).toMatchObject({ activeId: 'd', panelOpen: true, selection: { ids: ['d'] } });
    expect(reviewed).toEqual([]);
  });

  test('move with extend grows a range from the anchor', () => {
    const { library, state } = libraryWith(five());
    library.click('d', false, false);
    library.move(1, true);
    library.move(1, true);
    expect(state().selection).toEqual({ ids: ['d', 'c', 'b'], anchor: 'd' });
    // Without extend a selection of several stays as it is.
    library.move(1, false);
    expect(state().selection.ids).toEqual(['d', 'c', 'b']);
  });

  test('escape: several selected first, then the panel, then a lone selection', () => {
    const { library, state } = libraryWith(five());
    library.click('e', false, false);
    library.click('d', true, false);
    expect(library.escape()).toBe(true);
    expect(state()).toMatchObject({ panelOpen: true, selection: { ids: [] } });
    expect(library.escape()).toBe(true);
    expect(state().panelOpen).toBe(false);
    library.toggleSelected('a');
    library.setSelectMode(true);
    expect(library.escape()).toBe(true);
    expect(state()).toMatchObject({ selectMode: false, selection: { ids: [] } });
    expect(library.escape()).toBe(false);
  });

  test('leaving select mode keeps the open drop selected, else clears', () => {
    const { library, state } = libraryWith(five());
    library.click('b', false, false);
    library.setSelectMode(true);
    library.click('c', false, false);
    expect(state().selection.ids).toEqual(['b', 'c']);
    library.setSelectMode(false);
    expect(state().selection.ids).toEqual(['c']);
    library.closePanel();
    library.toggleSelectMode();
    library.click('c', false, false);
    library.toggleSelectMode();
    expect(state().selection.ids).toEqual([]);
  });

  test('targets: the selection when the drop is in it, else the drop; else the active drop', () => {
    const { library } = libraryWith(five());
    expect(library.targets()).toEqual([]);
    library.click('a', false, false);
    library.click('b', true, false);
    expect(library.targets('a')).toEqual(['a', 'b']);
    expect(library.targets('c')).toEqual(['c']);
    library.clearSelection();
    expect(library.targets()).toEqual(['b']);
  });

  test('select all takes the visible list; narrowing the list lets go of drops no longer in it', () => {
    const drops = five().map((d) => ({ ...d, tags: d.id === 'a' ? ['x'] : [] }));
    const { library, state } = libraryWith(drops);
    library.selectAll();
    expect(state().selection.ids).toEqual(['e', 'd', 'c', 'b', 'a']);
    library.toggleTagFilter('x');
    expect(state().selection).toEqual({ ids: ['a'], anchor: null });
    // A refresh that removes a selected drop lets go of it too.
    library.access.write({
      drops: drops.slice(1),
      byId: new Map(drops.slice(1).map((d) => [d.id, d])),
    });
    expect(state().selection.ids).toEqual([]);
  });

  test('drag payload: the targets in list order', () => {
    const drops = five().map((d) => ({
      ...d,
      url: `https://${d.id}.example`,
      title: d.id === 'a' ? 'Apple' : null,
    }));
    const { library } = libraryWith(drops);
    expect(library.dragPayload('zz')).toBeNull();
    library.click('a', true, false);
    library.click('c', true, false);
    expect(library.dragPayload('a')).toEqual({
      kind: 'tessel/drops',
      workspaceId: 'ws1',
      drops: [
        { id: 'c', title: 'https://c.example', url: 'https://c.example' },
        { id: 'a', title: 'Apple', url: 'https://a.example' },
      ],
    });
  });
});

describe('reading and New', () => {
  test('with New on, an opened unread drop is marked read and stays until the chip is toggled', () => {
    const drops = five().map((d) => ({ ...d, reviewedAt: d.id === 'c' ? null : d.reviewedAt }));
    const { library, state, reviewed } = libraryWith(drops);
    library.toggleUnreadOnly();
    library.openDrop('c');
    expect(reviewed).toEqual(['c']);
    library.access.write({
      drops: drops.map((d) => (d.id === 'c' ? { ...d, reviewedAt: day(9) } : d)),
    });
    expect(library.select.visibleIds(state())).toEqual(['c']);
    library.toggleUnreadOnly();
    library.toggleUnreadOnly();
    expect(library.select.visibleIds(state())).toEqual([]);
  });
});

describe('views', () => {
  test('a change worked out ahead is shown as made when it is written', () => {
    const { library, state } = libraryWith(five());
    const drops = [makeDrop({ id: 'f', savedAt: day(6) }), ...state().drops];
    const change = { drops, byId: new Map(drops.map((d) => [d.id, d])) };
    const derive = vi.spyOn(library.select, 'visible');
    library.access.prepare?.(change);
    const made = derive.mock.results[0]?.value as Drop[];
    library.access.write(change);
    expect(library.select.visible(state())).toBe(made);
    expect(made.map((d) => d.id)).toEqual(['f', 'e', 'd', 'c', 'b', 'a']);
  });

  test('entering a view resets narrowing, takes its stored layout and sort, and writes the address', () => {
    const { library, state, pushed } = libraryWith(five());
    library.openView('favorites');
    library.setLayout('gallery');
    library.toggleSort('title');
    library.setQuery('x');
    library.toggleSelectMode();
    library.openView('all');
    expect(state()).toMatchObject({ layout: 'table', sort: { column: 'saved' } });
    library.openView('favorites');
    expect(state()).toMatchObject({
      layout: 'gallery',
      sort: { column: 'title', direction: 'asc' },
      query: '',
      selectMode: false,
    });
    expect(JSON.parse(localStorage.getItem('tessel.library.views') ?? '{}')).toEqual({
      favorites: { layout: 'gallery', sort: 'title-asc' },
    });
    const visits = state().visit;
    library.openView('favorites');
    expect(state().visit).toBe(visits + 1);
    expect(pushed).toEqual(['favorites', 'all', 'favorites']);
  });

  test('the Trash: fetched on entry, its failure kept as a code, the panel closed on the way in and out', async () => {
    const { library, state } = libraryWith(five());
    const deleted = makeDrop({ id: 't', deletedAt: day(3) });
    const listTrash = vi
      .fn()
      .mockRejectedValueOnce(new TesselApiError('network', 0))
      .mockResolvedValueOnce([deleted]);
    library.configure({ listTrash });
    library.openDrop('a');
    library.openView('trash');
    expect(state()).toMatchObject({ panelOpen: false, activeId: null });
    await library.loadTrash();
    expect(state()).toMatchObject({ trash: null, trashError: 'network' });
    await library.loadTrash();
    expect(state()).toMatchObject({ trash: [deleted], trashError: null });
    expect(library.select.visibleIds(state())).toEqual(['t']);
    library.openDrop('t');
    expect(state()).toMatchObject({ activeId: 't', panelOpen: true });
    library.openView('all');
    expect(state()).toMatchObject({ activeId: null, panelOpen: false });
  });

  test('a Trash entered before it can be fetched is fetched once the shell supplies the call', async () => {
    const library = createLibrary();
    library.openView('trash');
    expect(library.store.getState()).toMatchObject({ trash: null, trashError: null });
    const deleted = makeDrop({ id: 't', deletedAt: day(3) });
    library.configure({ listTrash: async () => [deleted] });
    await vi.waitFor(() => expect(library.store.getState().trash).toEqual([deleted]));
  });

  test('reveal: unknown ids give a notice; hidden drops switch view unless shown in place', () => {
    const drops = [...five(), makeDrop({ id: 'z', archived: true })];
    const { library, state, notFound } = libraryWith(drops);
    library.revealDrop('nope', false);
    expect(notFound).toHaveBeenCalledOnce();
    library.revealDrop('z', true);
    expect(state()).toMatchObject({
      view: 'all',
      activeId: 'z',
      panelOpen: true,
      selection: { ids: ['z'], anchor: 'z' },
    });
    // Selected outside the list, it stays through a refresh that changes nothing, and is let go
    // once the list changes.
    library.access.write({ serverTime: day(9) });
    library.access.pruneSelection();
    expect(state().selection.ids).toEqual(['z']);
    library.setQuery('a');
    expect(state().selection).toEqual({ ids: [], anchor: null });
    library.revealDrop('z', false);
    expect(state()).toMatchObject({ view: 'archive', selection: { ids: ['z'] }, activeId: 'z' });
    library.setQuery('nothing matches');
    library.revealDrop('z', false);
    expect(state()).toMatchObject({ view: 'archive', query: '', activeId: 'z' });
  });

  test('the Trash of a workspace left while it was on its way is not shown in the next', async () => {
    const { library, state } = libraryWith(five());
    const answers: ((drops: Drop[]) => void)[] = [];
    library.configure({ listTrash: () => new Promise((resolve) => answers.push(resolve)) });
    library.openView('trash');
    library.resetForWorkspace(false);
    library.openView('all');
    library.openView('trash');
    expect(answers).toHaveLength(2);
    answers[0]?.([makeDrop({ id: 'old', deletedAt: day(3) })]);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(state().trash).toBeNull();
    answers[1]?.([makeDrop({ id: 'new', deletedAt: day(4) })]);
    await vi.waitFor(() => expect(state().trash?.map((drop) => drop.id)).toEqual(['new']));
  });

  test('a workspace switch keeps layout, sort and view and forgets the rest', () => {
    const { library, state } = libraryWith(five());
    library.openView('favorites');
    library.setLayout('gallery');
    library.toggleTagFilter('x');
    library.click('a', true, false);
    library.resetForWorkspace(true);
    expect(state()).toMatchObject({
      view: 'favorites',
      layout: 'gallery',
      load: 'idle',
      drops: [],
      sharedWorkspace: true,
      tagFilters: [],
      selection: { ids: [] },
      activeId: null,
    });
  });
});

describe('searching', () => {
  test('a query the keystroke cannot rank in time keeps the list shown until the ranking is done', async () => {
    const drops = Array.from({ length: 300 }, (_, at) =>
      makeDrop({
        id: `d${at}`,
        title: at % 2 ? 'blue sky' : 'grey sky',
        savedAt: day((at % 28) + 1),
      }),
    );
    const { library, state } = libraryWith(drops);
    const shown = library.select.visible(state());
    let clock = 0;
    // Every look at the clock finds the keystroke's time spent.
    vi.spyOn(performance, 'now').mockImplementation(() => (clock += 1000));
    library.setQuery('blue');
    expect(library.select.visible(state())).toBe(shown);
    await Promise.resolve();
    expect(state().searching).toBe(true);
    while (state().searching) await new Promise((done) => setTimeout(done, 1));
    vi.restoreAllMocks();
    const found = library.select.visible(state());
    expect(found).toHaveLength(150);
    expect(found.every((drop) => drop.title === 'blue sky')).toBe(true);
  });

  test('a workspace switch forgets the ranking and its list', () => {
    const { library, state } = libraryWith(five().map((d) => ({ ...d, title: 'tea' })));
    library.setQuery('tea');
    expect(library.select.visibleIds(state())).toHaveLength(5);
    library.resetForWorkspace(false);
    library.access.write({ drops: [makeDrop({ id: 'z', title: 'tea' })], load: 'ready' });
    library.setQuery('tea');
    expect(library.select.visibleIds(state())).toEqual(['z']);
  });
});
