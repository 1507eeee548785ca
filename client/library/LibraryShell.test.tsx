import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { renderChrome } from '../core/chrome/testing/renderChrome';
import { LibraryShell, type LibraryCommands } from './LibraryShell';
import { createLibrary } from './store/createLibrary';
import { makeDrop } from '../core/model/testing/makeDrop';

const drops = [
  makeDrop({
    id: 'a',
    title: 'Alpha',
    platform: 'youtube',
    savedAt: '2025-01-03T00:00:00Z',
    tags: ['x'],
  }),
  makeDrop({
    id: 'b',
    title: 'Beta',
    favorite: true,
    savedAt: '2025-01-02T00:00:00Z',
    reviewedAt: null,
  }),
  makeDrop({ id: 'c', title: 'Gamma', archived: true, savedAt: '2025-01-01T00:00:00Z' }),
];

function renderShell(commands?: LibraryCommands, address = '/?view=inbox&ask=1') {
  window.history.replaceState(null, '', address);
  const library = createLibrary();
  const updateDrop = vi.fn(async () => null);
  renderChrome(
    <LibraryShell
      library={library}
      userId="u1"
      workspaceId="w1"
      titleBar={(shell) => <header>{shell.sidebarOpen ? 'sidebar open' : 'sidebar closed'}</header>}
      client={{ updateDrop }}
      writes={{ beginWrite: () => undefined, endWrite: () => undefined }}
      commands={commands}
    />,
  );
  act(() =>
    library.access.write({ load: 'ready', drops, byId: new Map(drops.map((d) => [d.id, d])) }),
  );
  return { library, updateDrop };
}

const key = (name: string, init: KeyboardEventInit = {}) =>
  act(() => {
    fireEvent.keyDown(window, { key: name, code: `Key${name.toUpperCase()}`, ...init });
  });

// jsdom lays nothing out, so there is nothing to observe.
class NoResizeObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}

describe('the library shell', () => {
  beforeEach(() => {
    localStorage.clear();
    vi.stubGlobal('ResizeObserver', NoResizeObserver);
  });
  afterEach(() => vi.unstubAllGlobals());

  test('the sidebar counts, the header and the views it opens, with the address following', () => {
    renderShell();
    const sidebar = screen.getByRole('navigation', { name: 'Library' });
    expect(within(sidebar).getByRole('button', { name: /All drops/ })).toHaveTextContent('2');
    expect(within(sidebar).getByRole('button', { name: /Favorites/ })).toHaveTextContent('1');
    expect(within(sidebar).getByRole('button', { name: /Archive/ })).toHaveTextContent('1');
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('All drops');
    fireEvent.click(within(sidebar).getByRole('button', { name: /YouTube/ }));
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('YouTube');
    expect(window.location.search).toBe('?view=platform%3Ayoutube');
    act(() => window.history.back());
  });

  test('a library still coming in shows its rows, counts nothing, and says it is loading', () => {
    const { library } = renderShell();
    act(() => library.access.write({ partial: true }));
    const sidebar = screen.getByRole('navigation', { name: 'Library' });
    expect(within(sidebar).getByRole('button', { name: /All drops/ })).not.toHaveTextContent(/\d/);
    expect(screen.getByText('Still loading…')).toBeInTheDocument();
    expect(screen.queryByRole('status', { name: 'Loading drops' })).toBeNull();
    act(() => library.openView('favorites'));
    act(() => library.access.write({ drops: [], byId: new Map() }));
    expect(screen.queryByRole('heading', { name: /No favorites/ })).toBeNull();
    expect(screen.getByRole('status', { name: 'Loading drops' })).toBeInTheDocument();

    act(() =>
      library.access.write({ partial: false, drops, byId: new Map(drops.map((d) => [d.id, d])) }),
    );
    act(() => library.openView('all'));
    expect(within(sidebar).getByRole('button', { name: /All drops/ })).toHaveTextContent('2');
    expect(screen.queryByText('Still loading…')).toBeNull();
  });

  test('keys drive the store: J, X, Escape, G then F, and the sidebar toggle', async () => {
    const { library, updateDrop } = renderShell();
    key('j');
    expect(library.store.getState().activeId).toBe('a');
    key('Enter');
    key('j');
    // The panel is open, so moving opens the next drop and marks it read quietly.
    expect(library.store.getState()).toMatchObject({ activeId: 'b', panelOpen: true });
    expect(updateDrop).toHaveBeenCalledWith('b', { reviewed: true });
    key('x');
    expect(library.store.getState().selectMode).toBe(true);
    key('Escape');
    expect(library.store.getState().selectMode).toBe(false);
    key('g');
    key('f');
    expect(library.store.getState().view).toBe('favorites');
    key('\\', { ctrlKey: true, code: 'Backslash' });
    expect(screen.getByText('sidebar closed')).toBeInTheDocument();
    expect(screen.queryByRole('navigation', { name: 'Library' })).toBeNull();
  });

  test('keys whose commands are not there reach the page untouched; with them they are taken', () => {
    const presses: [string, KeyboardEventInit][] = [
      ['f', { code: 'KeyF' }],
      ['p', { code: 'KeyP' }],
      ['e', { code: 'KeyE' }],
      ['m', { code: 'KeyM' }],
      ['c', { code: 'KeyC' }],
      ['t', { code: 'KeyT' }],
      ['Delete', { code: 'Delete' }],
      ['Backspace', { code: 'Backspace' }],
      ['z', { code: 'KeyZ', ctrlKey: true }],
      ['/', { code: 'Slash', ctrlKey: true }],
    ];
    const reachesPage = () =>
      presses.map(([name, init]) => fireEvent.keyDown(window, { key: name, ...init }));
    const bare = renderShell();
    key('j'); // an active drop, so each key has a target
    expect(bare.library.store.getState().activeId).toBe('a');
    // F, P, E, M, C, T, Delete, Backspace and Ctrl+Z are the library's own changes; this one
    // is offered.
    const offered = presses.filter(([name]) => name === '/');
    expect(
      offered.map(([name, init]) => fireEvent.keyDown(window, { key: name, ...init })),
    ).toEqual(offered.map(() => true));
    cleanup();

    const taken: string[] = [];
    const note = (name: string) => () => void taken.push(name);
    const { library } = renderShell({
      favorite: note('favorite'),
      pin: note('pin'),
      archive: note('archive'),
      pickProject: note('project'),
      pickCategory: note('category'),
      pickTags: note('tags'),
      delete: note('delete'),
      undo: note('undo'),
      openShortcuts: note('shortcuts'),
    });
    key('j');
    expect(library.store.getState().activeId).toBe('a');
    expect(reachesPage()).toEqual(presses.map(() => false));
    expect(taken).toEqual([
      'favorite',
      'pin',
      'archive',
      'project',
      'category',
      'tags',
      'delete',
      'delete',
      'undo',
      'shortcuts',
    ]);
  });

  test('T opens the tag picker for the targets: their tags checked first, a new name offered', async () => {
    renderShell();
    const list = document.querySelector<HTMLElement>('.list-area__scroll');
    list?.focus();
    key('j');
    key('t');
    const dialog = await screen.findByRole('dialog', { name: 'Tags for 1 drop' });
    const find = within(dialog).getByRole('combobox', { name: 'Find or make a tag' });
    expect(find).toHaveFocus();
    expect(within(dialog).getByRole('option', { name: '#x' })).toHaveAttribute(
      'aria-checked',
      'true',
    );
    fireEvent.change(find, { target: { value: 'New Tag' } });
    expect(within(dialog).getByRole('option', { name: 'Create “new-tag”' })).toBeInTheDocument();
    fireEvent.keyDown(find, { key: 'Escape' });
    await vi.waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    await vi.waitFor(() => expect(list).toHaveFocus());
  });

  test('a drop named in the address opens once loaded, and leaves the address with the workspace', async () => {
    const entries = window.history.length;
    const { library } = renderShell(undefined, '/?view=favorites&drop=c&workspace=w1');
    // Archived, so it opens in the Archive.
    expect(library.store.getState()).toMatchObject({ activeId: 'c', panelOpen: true });
    expect(library.store.getState().view).toBe('archive');
    expect(window.location.search).toBe('?view=archive');
    // The address the drop came in with was replaced: going back does not open it again.
    expect(window.history.length).toBe(entries + 1);
    act(() => window.history.back());
    await vi.waitFor(() => expect(window.location.search).toBe('?view=favorites'));
    expect(library.store.getState().view).toBe('favorites');
  });

  test('a platform row moves a place with Alt and an arrow, as a drag would move it', () => {
    renderShell();
    const platforms = screen.getByRole('region', { name: 'Platforms' });
    const order = () =>
      [...platforms.querySelectorAll<HTMLElement>('.sidebar-row')].map((row) => row.title);
    const [first, second] = order();
    fireEvent.keyDown(within(platforms).getByTitle(first ?? ''), { key: 'ArrowDown' });
    expect(order()).toEqual([first, second]);
    fireEvent.keyDown(within(platforms).getByTitle(first ?? ''), {
      key: 'ArrowDown',
      altKey: true,
    });
    expect(order()).toEqual([second, first]);
    fireEvent.keyDown(within(platforms).getByTitle(first ?? ''), { key: 'ArrowUp', altKey: true });
    expect(order()).toEqual([first, second]);
  });

  test('keys typed into a field stay there', () => {
    const { library } = renderShell();
    const field = document.createElement('input');
    document.body.appendChild(field);
    fireEvent.keyDown(field, { key: 'j', code: 'KeyJ' });
    expect(library.store.getState().activeId).toBeNull();
    field.remove();
  });
});
