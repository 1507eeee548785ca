import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { renderChrome } from '../../core/chrome/testing/renderChrome';
import { makeDrop } from '../../core/model/testing/makeDrop';
import { LibraryShell } from '../LibraryShell';
import { createLibrary } from '../store/createLibrary';
import { changesOf } from '../store/libraryInstance';
import { draftService } from './testing/draftService';

// jsdom lays nothing out, so there is nothing to observe.
class NoResizeObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}

const older = [
  makeDrop({ id: 'a', title: 'Alpha', savedAt: '2025-01-03T00:00:00Z' }),
  makeDrop({ id: 'b', title: 'Beta', savedAt: '2025-01-02T00:00:00Z' }),
];

function renderWithCapture() {
  const library = createLibrary();
  const service = draftService();
  renderChrome(
    <LibraryShell
      library={library}
      userId="u1"
      workspaceId="w1"
      titleBar={() => <header />}
      client={{ updateDrop: vi.fn(async () => null) }}
      writes={{ beginWrite: () => undefined, endWrite: () => undefined }}
      capture={service.client}
    />,
  );
  act(() =>
    library.access.write({
      load: 'ready',
      drops: older,
      byId: new Map(older.map((drop) => [drop.id, drop])),
    }),
  );
  return { library, service };
}

beforeEach(() => {
  localStorage.clear();
  vi.stubGlobal('ResizeObserver', NoResizeObserver);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

test('Alt+N opens the page; Escape commits its note, newest first in the list, with Undo', async () => {
  const { library, service } = renderWithCapture();
  act(() => {
    fireEvent.keyDown(window, { key: 'n', code: 'KeyN', altKey: true });
  });
  const text = screen.getByRole('textbox', { name: 'Note' });
  expect(text).toHaveFocus();
  fireEvent.change(text, { target: { value: 'A fresh thought' } });
  fireEvent.keyDown(text, { key: 'Escape' });
  expect(screen.queryByRole('region', { name: 'New drop' })).toBeNull();

  await waitFor(() => expect(service.count('commitDraft')).toBe(1));
  await waitFor(() =>
    expect(library.access.read().drops.map((drop) => [drop.id, drop.status])).toEqual([
      ['draft-1', 'ready'],
      ['a', older[0]?.status],
      ['b', older[1]?.status],
    ]),
  );
  expect(changesOf(library).undoDepth()).toBe(1);
  expect(service.drops.get('draft-1')?.note).toBe('A fresh thought');
});

test('a page closed without text leaves nothing behind', async () => {
  const { library, service } = renderWithCapture();
  fireEvent.click(screen.getByRole('button', { name: /New drop/ }));
  fireEvent.click(screen.getByRole('button', { name: 'Close' }));
  await act(async () => undefined);
  expect(service.log).toEqual([]);
  expect(library.access.read().drops).toHaveLength(2);
});
