import { AuthError } from '../signin/authErrors';
import { AccountError, AddAccountError } from './accountErrors';
import { dropToken, nextUsableAccount } from './accountWalk';
import { finishSignIn } from './finishSignIn';
import { restoreSession } from './restoreSession';
import { fakeAuth, memoryHost, summary, user } from './testing/memoryHost';
import { upsertAccount } from './upsertAccount';

const FIVE = ['a', 'b', 'c', 'd', 'e'];
const fiveAccounts = () =>
  memoryHost({
    tokens: Object.fromEntries(FIVE.map((id) => [id, `tok-${id}`])),
    index: FIVE.map(summary),
  });

describe('upsertAccount', () => {
  test.each([
    {
      name: 'a sixth account is refused when the limit applies, and nothing changes',
      limit: true,
      error: 'account_limit',
      ids: FIVE,
      revoked: [] as string[],
    },
    {
      name: 'a sixth account evicts the fifth when the limit does not apply',
      limit: false,
      error: null,
      ids: ['a', 'b', 'c', 'd', 'f'],
      revoked: ['tok-e'],
    },
  ])('$name', async ({ limit, error, ids, revoked }) => {
    const host = fiveAccounts();
    const { auth, record } = fakeAuth();
    const upsert = upsertAccount(host.vault, {
      user: user('f'),
      token: 'tok-f',
      limit,
      revoke: auth.signOut,
    });
    if (error) await expect(upsert).rejects.toEqual(new AccountError('account_limit'));
    else await upsert;
    expect(host.ids()).toEqual(ids);
    expect(record.signedOut).toEqual(revoked);
    expect(host.state.tokens.has('e')).toBe(!revoked.includes('tok-e'));
    expect(host.state.tokens.has('f')).toBe(!error);
  });

  test('an account already indexed is updated in place and its old token revoked', async () => {
    const host = fiveAccounts();
    const { auth, record } = fakeAuth();
    const renamed = { ...user('c'), name: 'Cee', image: 'https://img/c.png' };
    await upsertAccount(host.vault, {
      user: renamed,
      token: 'tok-c2',
      limit: true,
      revoke: auth.signOut,
    });
    expect(host.ids()).toEqual(FIVE);
    expect(host.state.index[2]).toEqual({
      ...summary('c'),
      name: 'Cee',
      image: 'https://img/c.png',
    });
    expect(host.state.tokens.get('c')).toBe('tok-c2');
    expect(record.signedOut).toEqual(['tok-c']);
  });

  test('a user id the host would refuse is ignored', async () => {
    const host = memoryHost();
    const { auth } = fakeAuth();
    await upsertAccount(host.vault, {
      user: user('bad.id'),
      token: 't',
      limit: false,
      revoke: auth.signOut,
    });
    expect(host.state.indexWrites).toBe(0);
    expect(host.state.tokens.size).toBe(0);
  });
});

describe('walking the index', () => {
  test('the next usable account skips and forgets the accounts without a token', async () => {
    const host = memoryHost({ tokens: { c: 'tok-c' }, index: ['a', 'b', 'c', 'd'].map(summary) });
    const next = await nextUsableAccount(host.vault);
    expect(next).toEqual({ account: summary('c'), token: 'tok-c' });
    expect(host.ids()).toEqual(['c', 'd']);
  });

  test.each([
    {
      name: 'a refused token takes the next stored account as the session',
      tokens: { a: 'bad', b: 'tok-b' },
      index: ['a', 'b'],
      next: 'tok-b',
      ids: ['b'],
    },
    {
      name: 'every account holding the refused token goes, and tokenless ones on the way',
      tokens: { a: 'bad', c: 'bad', d: 'tok-d' },
      index: ['a', 'b', 'c', 'd'],
      next: 'tok-d',
      ids: ['d'],
    },
    {
      name: 'with nobody left the session is cleared',
      tokens: { a: 'bad' },
      index: ['a', 'b'],
      next: null,
      ids: [],
    },
  ] as {
    name: string;
    tokens: Record<string, string>;
    index: string[];
    next: string | null;
    ids: string[];
  }[])('$name', async ({ tokens, index, next, ids }) => {
    const host = memoryHost({ session: 'bad', tokens, index: index.map(summary) });
    expect(await dropToken(host.vault, 'bad')).toBe(next);
    expect(host.state.session).toBe(next);
    expect(host.ids()).toEqual(ids);
    expect(host.state.tokens.has('a')).toBe(false);
  });
});

describe('restoreSession', () => {
  test('the service knows the token: its user, refreshed in the index', async () => {
    const host = memoryHost({ session: 'tok-a', tokens: { a: 'tok-a' }, index: [summary('a')] });
    const fresh = { ...user('a'), name: 'Ann' };
    const { auth } = fakeAuth({ 'tok-a': fresh });
    expect(await restoreSession({ vault: host.vault, auth })).toEqual({
      online: true,
      user: fresh,
      token: 'tok-a',
    });
    expect(host.state.index).toEqual([{ ...summary('a'), name: 'Ann' }]);
  });

  test('six refused tokens in a row: nothing, with the session and index cleared', async () => {
    // The session's own token is not indexed, so the five stored accounts make six rounds.
    const host = memoryHost({
      session: 'orphan',
      tokens: Object.fromEntries(FIVE.map((id) => [id, `tok-${id}`])),
      index: FIVE.map(summary),
    });
    const { auth, record } = fakeAuth();
    expect(await restoreSession({ vault: host.vault, auth })).toBeNull();
    expect(record.asked).toEqual(['orphan', ...FIVE.map((id) => `tok-${id}`)]);
    expect(host.state.session).toBeNull();
    expect(host.ids()).toEqual([]);
  });

  test('a refused session falls through to the next account the service accepts', async () => {
    const host = memoryHost({
      session: 'tok-a',
      tokens: { a: 'tok-a', b: 'tok-b' },
      index: [summary('a'), summary('b')],
    });
    const { auth } = fakeAuth({ 'tok-b': user('b') });
    expect(await restoreSession({ vault: host.vault, auth })).toMatchObject({
      online: true,
      token: 'tok-b',
    });
    expect(host.state.session).toBe('tok-b');
    expect(host.ids()).toEqual(['b']);
  });

  test.each([
    {
      name: 'an indexed token starts that account offline, its blank name read as the e-mail',
      session: 'tok-b',
      user: { ...user('b'), name: 'b@example.com' },
    },
    { name: 'an unindexed token starts offline with no user', session: 'tok-x', user: null },
  ])('service unreachable: $name', async ({ session, user: expected }) => {
    const host = memoryHost({
      session,
      tokens: { a: 'tok-a', b: 'tok-b' },
      index: [summary('a'), { ...summary('b'), name: '' }],
    });
    const { auth, record } = fakeAuth();
    record.unreachable = true;
    expect(await restoreSession({ vault: host.vault, auth })).toEqual({
      online: false,
      user: expected,
      token: session,
    });
    expect(host.state.session).toBe(session);
  });

  test('a sixth account restored at start evicts the fifth instead of being refused', async () => {
    const host = fiveAccounts();
    host.state.session = 'tok-f';
    const { auth, record } = fakeAuth({ 'tok-f': user('f') });
    await restoreSession({ vault: host.vault, auth });
    expect(host.ids()).toEqual(['a', 'b', 'c', 'd', 'f']);
    expect(record.signedOut).toEqual(['tok-e']);
  });

  test('no session: nothing, and the service is not asked', async () => {
    const { auth, record } = fakeAuth();
    expect(await restoreSession({ vault: memoryHost().vault, auth })).toBeNull();
    expect(record.asked).toEqual([]);
  });
});

describe('finishSignIn', () => {
  test.each([
    {
      name: 'adding the account that stays active is refused',
      newUser: 'a',
      host: () => memoryHost({ session: 'tok-a', tokens: { a: 'tok-a' }, index: [summary('a')] }),
      error: new AddAccountError('already_signed_in', 'a@example.com'),
    },
    {
      name: 'adding any indexed account is refused',
      newUser: 'c',
      host: fiveAccounts,
      error: new AddAccountError('already_signed_in', 'c@example.com'),
    },
    {
      name: 'adding a sixth account is refused',
      newUser: 'f',
      host: fiveAccounts,
      error: new AddAccountError('account_limit', 'f@example.com'),
    },
  ])('$name, and the new token is signed out', async ({ newUser, host: makeHost, error }) => {
    const host = makeHost();
    const indexBefore = structuredClone(host.state.index);
    const { auth, record } = fakeAuth({ fresh: user(newUser) });
    const refused = await finishSignIn({ vault: host.vault, auth }, 'fresh', user('a')).catch(
      (e: unknown) => e,
    );
    expect(refused).toBeInstanceOf(AddAccountError);
    expect(refused).toMatchObject({ code: error.code, email: error.email });
    expect(record.signedOut).toEqual(['fresh']);
    expect(host.state.index).toEqual(indexBefore);
    expect(host.state.session).not.toBe('fresh');
  });

  test('adding a new account stores it and makes it the session', async () => {
    const host = memoryHost({ session: 'tok-a', tokens: { a: 'tok-a' }, index: [summary('a')] });
    const { auth } = fakeAuth({ fresh: user('b') });
    expect(await finishSignIn({ vault: host.vault, auth }, 'fresh', user('a'))).toEqual(user('b'));
    expect(host.ids()).toEqual(['a', 'b']);
    expect(host.state.session).toBe('fresh');
  });

  test('signing in (not adding) past five accounts evicts rather than refuses', async () => {
    const host = fiveAccounts();
    const { auth } = fakeAuth({ fresh: user('f') });
    await finishSignIn({ vault: host.vault, auth }, 'fresh', null);
    expect(host.ids()).toEqual(['a', 'b', 'c', 'd', 'f']);
    expect(host.state.session).toBe('fresh');
  });

  test('a token the service does not know fails', async () => {
    const { auth } = fakeAuth();
    await expect(finishSignIn({ vault: memoryHost().vault, auth }, 'nobody', null)).rejects.toEqual(
      new AuthError('failed'),
    );
  });
});
