import { vi } from 'vitest';
import { createMemoryCache } from '../cache/cache';
import type { JsonObject } from '../model/json';
import type { Workspace } from '../model/workspace';
import type { AccountClient } from './accountClient';
import { AccountError } from './accountErrors';
import { createAccountOperations } from './createAccountOperations';
import { fakeAuth, memoryHost, summary, user } from './testing/memoryHost';

const workspace = (id: string): Workspace => ({
  id,
  name: id,
  slug: id,
  logo: null,
  personal: true,
  role: 'owner',
});

/** Each token's workspaces as the service would answer them; a missing token fails. */
function clients(workspaces: Record<string, string[]>) {
  const activeSet: { token: string; workspaceId: string }[] = [];
  const clientFor = (token: string): AccountClient => ({
    listWorkspaces: async () => {
      const ids = workspaces[token];
      if (!ids) throw new Error('network');
      return { workspaces: ids.map(workspace), activeId: ids[0] ?? null };
    },
    joinableWorkspaces: async (): Promise<JsonObject[]> => [
      { id: 'j1', name: 'Team', logo: null, memberCount: 3, joinMode: 'auto', requested: false },
      { id: 'broken' },
    ],
    setActiveWorkspace: async ({ workspaceId }) => {
      activeSet.push({ token, workspaceId });
      return { activeId: workspaceId };
    },
  });
  return { clientFor, activeSet };
}

interface Setting {
  current?: string;
  tokens?: Record<string, string>;
  index?: string[];
  known?: string[];
  session?: string | null;
}

async function setUp({
  current = 'b',
  tokens = { a: 'tok-a', b: 'tok-b', c: 'tok-c' },
  index = ['a', 'b', 'c'],
  known = ['a', 'b', 'c'],
  session = tokens[current] ?? null,
}: Setting = {}) {
  const host = memoryHost({ session: session ?? undefined, tokens, index: index.map(summary) });
  const { auth, record } = fakeAuth(Object.fromEntries(known.map((id) => [`tok-${id}`, user(id)])));
  const cache = createMemoryCache();
  for (const id of index) await cache.set(`${id}:none:drops`, { drops: [] });
  await cache.set('session:user', user(current));
  const quiet = { hold: vi.fn(), release: vi.fn() };
  const replacePage = vi.fn();
  const { clientFor, activeSet } = clients({ 'tok-a': ['wa'], 'tok-b': ['wb1', 'wb2'] });
  const operations = createAccountOperations({
    vault: host.vault,
    auth,
    cache,
    current: user(current),
    sessionToken: () => session,
    clientFor,
    quiet,
    replacePage,
    startAdding: vi.fn(),
  });
  return { host, record, cache, quiet, replacePage, activeSet, operations };
}

describe('list', () => {
  test('the current account first; a refused other account is forgotten with its cache', async () => {
    const { operations, host, cache } = await setUp({ known: ['a', 'b'] });
    const entries = await operations.list();
    expect(entries.map((entry) => [entry.user.id, entry.active])).toEqual([
      ['b', true],
      ['a', false],
    ]);
    expect(entries[0]).toMatchObject({ activeWorkspaceId: 'wb1', joinable: [{ id: 'j1' }] });
    expect(entries[0]?.workspaces.map((w) => w.id)).toEqual(['wb1', 'wb2']);
    expect(host.ids()).toEqual(['a', 'b']);
    expect(await cache.get('c:none:drops')).toBeUndefined();
    expect(await cache.get('a:none:drops')).toBeDefined();
  });

  test('an account without a token is skipped; a failed workspace read leaves it empty', async () => {
    const { operations } = await setUp({ tokens: { b: 'tok-b', c: 'tok-c' } });
    const entries = await operations.list();
    expect(entries.map((entry) => entry.user.id)).toEqual(['b', 'c']);
    expect(entries[1]).toMatchObject({ workspaces: [], activeWorkspaceId: null });
  });

  test('the current account stays listed even when the service refuses it', async () => {
    const { operations, host } = await setUp({ known: ['a'] });
    const entries = await operations.list();
    expect(entries.map((entry) => [entry.user.id, entry.active])).toEqual([
      ['b', true],
      ['a', false],
    ]);
    expect(host.ids()).toEqual(['a', 'b']);
  });
});

describe('switchTo', () => {
  test.each([
    { name: 'to an account', workspace: undefined, team: undefined, url: '/', activeSet: [] },
    {
      name: 'to a workspace of it, with a dialog to open',
      workspace: 'wa',
      team: 'join' as const,
      url: '/?team=join',
      activeSet: [{ token: 'tok-a', workspaceId: 'wa' }],
    },
  ])('$name', async ({ workspace: workspaceId, team, url, activeSet }) => {
    const set = await setUp();
    await set.operations.switchTo('a', workspaceId, team);
    expect(set.host.state.session).toBe('tok-a');
    expect(set.activeSet).toEqual(activeSet);
    expect(set.replacePage).toHaveBeenCalledWith(url);
  });

  test('an account without a token cannot be switched to', async () => {
    const { operations, host, replacePage } = await setUp({ tokens: { b: 'tok-b' } });
    await expect(operations.switchTo('a')).rejects.toEqual(
      new AccountError('account_not_signed_in'),
    );
    expect(host.state.session).toBe('tok-b');
    expect(replacePage).not.toHaveBeenCalled();
  });
});

describe('signing out', () => {
  test('another account: it goes, the window stays', async () => {
    const { operations, host, record, replacePage, quiet } = await setUp();
    await operations.signOut('c');
    expect(record.signedOut).toEqual(['tok-c']);
    expect(host.ids()).toEqual(['a', 'b']);
    expect(host.state.session).toBe('tok-b');
    expect(replacePage).not.toHaveBeenCalled();
    expect(quiet.hold).not.toHaveBeenCalled();
  });

  test('the current account with another stored: that one becomes the session', async () => {
    const { operations, host, record, replacePage, cache, quiet } = await setUp();
    await operations.signOut('b');
    expect(quiet.hold).toHaveBeenCalled();
    expect(record.signedOut).toEqual(['tok-b']);
    expect(host.state.session).toBe('tok-a');
    expect(host.ids()).toEqual(['a', 'c']);
    expect(await cache.get('b:none:drops')).toBeUndefined();
    expect(await cache.get('a:none:drops')).toBeDefined();
    expect(replacePage).toHaveBeenCalledWith('/');
  });

  test('the last account: no session and an empty cache', async () => {
    const { operations, host, cache, replacePage } = await setUp({
      current: 'a',
      tokens: { a: 'tok-a' },
      index: ['a'],
    });
    await operations.signOut('a');
    expect(host.state.session).toBeNull();
    expect(host.ids()).toEqual([]);
    expect(await cache.get('session:user')).toBeUndefined();
    expect(replacePage).toHaveBeenCalledWith('/');
  });

  test('a failed sign-out of the current account lets 401s restart the page again', async () => {
    const set = await setUp();
    set.host.bridge.accountsIndexGet = () => Promise.resolve([summary('a'), summary('b')]);
    set.host.bridge.accountsIndexSet = () => Promise.reject(new Error('vault: locked'));
    await expect(set.operations.signOut('b')).rejects.toThrow('vault: locked');
    expect(set.quiet.release).toHaveBeenCalled();
    expect(set.replacePage).not.toHaveBeenCalled();
  });

  test('all accounts: every token and the session signed out, nothing left', async () => {
    // The window's session token is not the one stored for its account.
    const { operations, host, record, cache, replacePage } = await setUp({ session: 'tok-old' });
    await operations.signOutAll();
    expect(record.signedOut.sort()).toEqual(['tok-a', 'tok-b', 'tok-c', 'tok-old']);
    expect(host.state.session).toBeNull();
    expect(host.state.tokens.size).toBe(0);
    expect(host.ids()).toEqual([]);
    expect(await cache.get('session:user')).toBeUndefined();
    expect(replacePage).toHaveBeenCalledWith('/');
  });
});
