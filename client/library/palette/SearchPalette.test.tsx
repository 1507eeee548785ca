import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { installFakeHost, type FakeHost } from '../../core/chrome/testing/fakeHost';
import { renderChrome } from '../../core/chrome/testing/renderChrome';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { LibraryShell } from '../LibraryShell';
import { setSearchUser } from '../search';
import { createLibrary } from '../store/createLibrary';

const drops = [
  makeDrop({ id: 'tea', title: 'Green tea', url: 'https://tea.example/green', tags: ['drinks'] }),
  makeDrop({ id: 'note', kind: 'note', title: 'Tea notes', note: 'steep for three minutes' }),
];
const projects = [{ id: 'p1', name: 'Tea trip', icon: null, color: null, position: 0 }];

// jsdom lays nothing out, so there is nothing to observe.
class NoResizeObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}

let host: FakeHost;

function renderLibrary(createProject = vi.fn()) {
  const library = createLibrary();
  renderChrome(
    <LibraryShell
      library={library}
      userId="u1"
      workspaceId="w1"
      titleBar={() => <button type="button">Before</button>}
      client={{ updateDrop: vi.fn(async () => null) }}
      writes={{ beginWrite: () => undefined, endWrite: () => undefined }}
      commands={{ createProject }}
    />,
  );
  act(() =>
    library.access.write({
      load: 'ready',
      drops,
      byId: new Map(drops.map((drop) => [drop.id, drop])),
      projects,
    }),
  );
  return { library, createProject };
}

async function openPalette(library: ReturnType<typeof createLibrary>, query = 'tea') {
  act(() => library.requestSearch());
  const input = await screen.findByRole('combobox', { name: 'Search drops' });
  fireEvent.change(input, { target: { value: query } });
  return input;
}

const press = (target: Element, key: string, init: KeyboardEventInit = {}) =>
  act(() => {
    fireEvent.keyDown(target, {
      key,
      code: key.length === 1 ? `Key${key.toUpperCase()}` : key,
      ...init,
    });
  });

beforeEach(() => {
  localStorage.clear();
  vi.stubGlobal('ResizeObserver', NoResizeObserver);
  host = installFakeHost();
  setSearchUser('u1');
});
afterEach(() => {
  setSearchUser(null);
  vi.unstubAllGlobals();
});

describe('the search palette', () => {
  test('Ctrl+Enter opens the highlighted drop’s original and Ctrl+L copies its link', async () => {
    const writeText = vi.fn(async () => undefined);
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    const { library } = renderLibrary();
    const input = await openPalette(library, 'green');
    await screen.findByRole('option', { name: /Green tea/, selected: true });
    press(input, 'Enter', { ctrlKey: true });
    await waitFor(() =>
      expect(host.calls).toContainEqual({
        command: 'open_external',
        args: { url: 'https://tea.example/green' },
      }),
    );
    press(input, 'l', { ctrlKey: true });
    expect(writeText).toHaveBeenCalledWith('https://tea.example/green');
    // Both keys leave the palette open.
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });

  test('the arrow keys walk the rows; a jump opens its view, and the focus goes back', async () => {
    const { library } = renderLibrary();
    const before = screen.getByRole('button', { name: 'Before' });
    before.focus();
    const input = await openPalette(library, 'tea trip');
    const jump = await screen.findByRole('option', { name: /Tea trip/ });
    while (jump.getAttribute('aria-selected') !== 'true') press(input, 'ArrowDown');
    expect(input).toHaveAttribute('aria-activedescendant', jump.id);
    press(input, 'Enter');
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    expect(library.store.getState().view).toBe('project:p1');
    await waitFor(() => expect(before).toHaveFocus());
  });

  test('New project takes the query as its name', async () => {
    const { library, createProject } = renderLibrary();
    const input = await openPalette(library, 'Kyoto  ');
    fireEvent.click(await screen.findByRole('option', { name: 'New project “Kyoto”' }));
    expect(createProject).toHaveBeenCalledWith('Kyoto');
    await openPalette(library, '');
    fireEvent.click(await screen.findByRole('option', { name: 'New project' }));
    expect(createProject).toHaveBeenLastCalledWith(null);
    expect(input).not.toBeInTheDocument();
  });

  test('on the tags page the search keys focus the tag search instead', async () => {
    const { library } = renderLibrary();
    act(() => library.openView('tags'));
    act(() => library.requestSearch());
    await waitFor(() =>
      expect(screen.getByRole('searchbox', { name: 'Search tags' })).toHaveFocus(),
    );
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    // Back in a list the next request opens the palette.
    act(() => library.openView('all'));
    act(() => library.requestSearch());
    expect(await screen.findByRole('dialog')).toBeInTheDocument();
  });
});
