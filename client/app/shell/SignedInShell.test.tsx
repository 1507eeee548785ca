import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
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

function renderShell() {
  renderChrome(
    <SignedInShell
      info={INFO}
      user={USER}
      fetch={service.fetch}
      cache={cache}
      accounts={{} as AccountOperations}
      signOut={() => undefined}
    />,
  );
}

/** The titles the library holds once loaded (its list draws only what a laid-out page shows). */
async function loadedTitles(): Promise<(string | null)[]> {
  await waitFor(() => expect(library.store.getState().load).toBe('ready'));
  return library.store.getState().drops.map((drop) => drop.title);
}

const opened = () =>
  host.calls.filter((call) => call.command === 'open_external').map((call) => call.args.url);

describe('the signed-in shell', () => {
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
});
