import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AccountOperations } from '../../core/accounts/accountOperations';
import type { LocalCache } from '../../core/cache/cache';
import { writeDropList } from '../../core/cache/cachedDropList';
import { createIndexedDbCache } from '../../core/cache/indexedDbCache';
import { installFakeHost, type FakeHost } from '../../core/chrome/testing/fakeHost';
import { renderChrome } from '../../core/chrome/testing/renderChrome';
import {
  createServiceDouble,
  makeWorkspace,
  type ServiceDouble,
} from '../../core/sync/testing/serviceDouble';
import { library } from '../../library';
import { SignedInShell } from './SignedInShell';

const INFO = {
  version: '3.6.0',
  apiUrl: 'https://api.tessel.test/',
  webUrl: 'https://tessel.test/',
  e2e: false,
};
const USER = { id: 'u1', name: 'Ann', email: 'ann@example.com', image: null };
const HEADER = 'x-tessel-workspace';

let service: ServiceDouble;
let cache: LocalCache;
let host: FakeHost;

// jsdom lays nothing out, so there is nothing to observe.
class NoResizeObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}

beforeEach(() => {
  vi.stubGlobal('ResizeObserver', NoResizeObserver);
  globalThis.indexedDB = new IDBFactory();
  service = createServiceDouble();
  cache = createIndexedDbCache();
  host = installFakeHost();
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  library.resetForWorkspace(false);
});

function renderShell({
  signOut = async () => undefined,
  fetch = service.fetch,
}: { signOut?: () => Promise<void>; fetch?: typeof service.fetch } = {}) {
  renderChrome(
    <SignedInShell
      info={INFO}
      user={USER}
      fetch={fetch}
      cache={cache}
      accounts={{} as AccountOperations}
      signOut={signOut}
    />,
  );
}

/** Chooses a command of the application menu with the keyboard, as a person would. */
async function choose(menu: string, command: RegExp) {
  const user = userEvent.setup({ delay: null });
  // The menu comes with a chunk of its own.
  await user.click(await screen.findByRole('button', { name: /^Menu/ }, { timeout: 5_000 }));
  (await screen.findByRole('menuitem', { name: menu })).focus();
  await user.keyboard('{ArrowRight}');
  (await screen.findByRole('menuitem', { name: command })).focus();
  await user.keyboard('{Enter}');
}

/** The titles the library holds once loaded (its list draws only what a laid-out page shows). */
async function loadedTitles(): Promise<(string | null)[]> {
  await waitFor(() => expect(library.store.getState().load).toBe('ready'), { timeout: 5_000 });
  return library.store.getState().drops.map((drop) => drop.title);
}

const opened = () =>
  host.calls.filter((call) => call.command === 'open_external').map((call) => call.args.url);

describe('the signed-in shell', { timeout: 20_000 }, () => {
  it('opens the active workspace and shows its drops with the sync indicator', async () => {
    service.setWorkspaces({
      workspaces: [makeWorkspace('w1'), makeWorkspace('w2', false)],
      activeId: 'w2',
    });
    service.put('a', { title: 'First drop' });
    renderShell();
    expect(await loadedTitles()).toEqual(['First drop']);
    fireEvent.click(screen.getByRole('button', { name: 'Connect your apps' }));
    // The double has no one-time tokens: the connector falls back to the web set-up.
    await waitFor(() => expect(opened()).toEqual(['https://tessel.test/onboarding']));
  });

  it('sends an account without a workspace to the web, and reads again when it is done', async () => {
    service.setWorkspaces({ workspaces: [], activeId: null });
    renderShell();
    fireEvent.click(await screen.findByRole('button', { name: 'Open in browser' }));
    expect(
      screen.getByRole('heading', { name: 'Finish setting up in your browser' }),
    ).toBeInTheDocument();
    await waitFor(() => expect(opened()).toEqual(['https://tessel.test/onboarding']));

    service.setWorkspaces({ workspaces: [makeWorkspace('w1')], activeId: null });
    service.put('a', { title: 'Set up at last' });
    fireEvent.click(screen.getByRole('button', { name: 'I’m done' }));
    expect(await loadedTitles()).toEqual(['Set up at last']);
  });

  it('shows the failure screen offline with nothing cached, and loads on "Try again"', async () => {
    service.put('a', { title: 'Back online' });
    service.setOffline(true);
    renderShell();
    expect(
      await screen.findByRole('heading', { name: "Couldn't load your drops" }),
    ).toBeInTheDocument();
    expect(screen.getByText("Can't reach the server. Check your connection.")).toBeInTheDocument();

    service.setOffline(false);
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await loadedTitles()).toEqual(['Back online']);
  });

  it('shows the cached drops offline, with no error', async () => {
    await cache.set('u1:none:workspaces', { workspaces: [makeWorkspace('w1')], activeId: 'w1' });
    await writeDropList(cache, 'u1:w1:drops', {
      drops: [service.put('a', { title: 'Kept from last time' })],
      serverTime: '2025-01-01T00:00:00.000Z',
      deletedIds: [],
    });
    await cache.set('u1:w1:categories', []);
    await cache.set('u1:w1:projects', []);
    service.setOffline(true);
    renderShell();
    expect(await loadedTitles()).toEqual(['Kept from last time']);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('names the shown workspace on every request and follows a switch made elsewhere in place', async () => {
    const team = { ...makeWorkspace('w2', false), name: 'Team' };
    service.setWorkspaces({ workspaces: [makeWorkspace('w1'), team], activeId: 'w1' });
    service.put('a', { title: 'Mine' });
    const sent: [string, string | null][] = [];
    renderShell({
      fetch: async (input, init) => {
        const request = new Request(input, init);
        sent.push([request.url.split('/api/tessel')[1] ?? '', request.headers.get(HEADER)]);
        return service.fetch(request);
      },
    });
    expect(await loadedTitles()).toEqual(['Mine']);
    const before = sent.length;
    expect(sent.slice(1).every(([, workspace]) => workspace === 'w1')).toBe(true);

    service.setWorkspaces({ workspaces: [makeWorkspace('w1'), team], activeId: 'w2' });
    act(() => window.dispatchEvent(new Event('focus')));
    expect(await screen.findByText('Switched to Team')).toBeInTheDocument();
    await waitFor(() =>
      expect(library.store.getState()).toMatchObject({ load: 'ready', sharedWorkspace: true }),
    );
    // The list was read again; what was asked after it names the new workspace.
    const after = sent.slice(before);
    const reread = after.findIndex(([path]) => path === '/workspaces');
    expect(reread).toBeGreaterThanOrEqual(0);
    const loads = after.slice(reread + 1).filter(([path]) => path.startsWith('/drops'));
    expect(loads.length).toBeGreaterThan(0);
    expect(loads.every(([, workspace]) => workspace === 'w2')).toBe(true);
    expect(screen.getAllByText('Switched to Team')).toHaveLength(1);
  });

  it('logs out with polling stopped; a failure says so and polling picks up again', async () => {
    let fail: (error: Error) => void = () => undefined;
    const signOut = vi.fn(() => new Promise<void>((_, reject) => (fail = reject)));
    service.put('a');
    renderShell({ signOut });
    await loadedTitles();
    await choose('File', /^Log out/);
    await waitFor(() => expect(signOut).toHaveBeenCalledOnce());

    // A running loop would catch up at once on focus; a stopped one asks nothing.
    const asked = service.requests.length;
    act(() => window.dispatchEvent(new Event('focus')));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(service.requests.length).toBe(asked);

    act(() => fail(new Error('vault: locked')));
    expect(await screen.findByText("That didn't work. Try again.")).toBeInTheDocument();
    await waitFor(() => expect(service.requests.length).toBeGreaterThan(asked));
  });
});
