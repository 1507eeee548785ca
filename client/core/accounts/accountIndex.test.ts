import type { AccountSummary } from '../bridge/hostTypes';
import { acceptedIndex, fitIndex } from './accountIndex';
import { createAccountVault } from './accountVault';
import { memoryHost, summary } from './testing/memoryHost';

const entry = (id: string, fields: Partial<AccountSummary> = {}): AccountSummary => ({
  ...summary(id),
  ...fields,
});
const textLength = (accounts: AccountSummary[]) => JSON.stringify(accounts).length;

describe('accepting an index read from the host', () => {
  test.each([
    ['a well-formed entry', entry('u1'), true],
    ['an entry with a picture', entry('u1', { image: 'https://img/u1.png' }), true],
    ['a 64-character id', entry('a'.repeat(64)), true],
    ['a 65-character id', entry('a'.repeat(65)), false],
    ['an id with a dot', entry('u.1'), false],
    ['an empty id', entry(''), false],
    ['a number for a name', { ...entry('u1'), name: 7 }, false],
    ['a missing picture', { userId: 'u1', email: 'e', name: 'n' }, false],
    ['a numeric picture', { ...entry('u1'), image: 3 }, false],
    ['null', null, false],
  ])('%s', (_, read, accepted) => {
    expect(acceptedIndex([read, entry('keep')]).map((a) => a.userId)).toEqual(
      accepted ? [(read as AccountSummary).userId, 'keep'] : ['keep'],
    );
  });

  test('anything but a list reads as no accounts; failed reads are no index and no token', async () => {
    expect(acceptedIndex({ accounts: [] })).toEqual([]);
    const { bridge } = memoryHost({ tokens: { u1: 't1' }, index: [summary('u1')] });
    const locked = () => Promise.reject(new Error('vault: locked'));
    const vault = createAccountVault({
      ...bridge,
      accountsIndexGet: locked,
      accountTokenGet: locked,
    });
    expect(await vault.accountsIndexGet()).toEqual([]);
    expect(await vault.accountTokenGet('u1')).toBeNull();
  });
});

describe('fitting the index to 1200 characters', () => {
  const longName = 'N'.repeat(80);
  const picture = `https://pictures.example.com/${'p'.repeat(200)}`; // 229 characters: kept at first

  test.each([
    {
      name: 'long fields are cut and oversized pictures dropped',
      index: [
        entry('u1', { email: 'e'.repeat(300), name: 'n'.repeat(100), image: 'i'.repeat(301) }),
      ],
      expected: [entry('u1', { email: 'e'.repeat(254), name: 'n'.repeat(80), image: null })],
    },
    {
      name: 'an index that fits is left as it is',
      index: [entry('u1', { image: picture }), entry('u2', { image: picture })],
      expected: [entry('u1', { image: picture }), entry('u2', { image: picture })],
    },
    {
      name: 'too long with pictures: every picture goes, names stay',
      index: ['u1', 'u2', 'u3', 'u4', 'u5'].map((id) =>
        entry(id, { name: longName, image: picture }),
      ),
      expected: ['u1', 'u2', 'u3', 'u4', 'u5'].map((id) =>
        entry(id, { name: longName, image: null }),
      ),
    },
    {
      name: 'still too long without pictures: every name goes too',
      index: ['u1', 'u2', 'u3', 'u4', 'u5'].map((id) =>
        entry(id, { email: `${'e'.repeat(100)}@example.com`, name: longName, image: picture }),
      ),
      expected: ['u1', 'u2', 'u3', 'u4', 'u5'].map((id) =>
        entry(id, { email: `${'e'.repeat(100)}@example.com`, name: '', image: null }),
      ),
    },
  ])('$name', ({ index, expected }) => {
    const fitted = fitIndex(index);
    expect(fitted).toEqual(expected);
    expect(textLength(fitted)).toBeLessThanOrEqual(Math.max(1200, textLength(expected)));
  });

  test('a cut never splits a character in two', () => {
    const [fitted] = fitIndex([entry('u1', { name: `${'n'.repeat(79)}😀` })]);
    expect(fitted?.name).toBe('n'.repeat(79));
  });

  test('the vault writes the fitted index only when it differs from what was read', async () => {
    const host = memoryHost({ index: [summary('u1')] });
    const read = await host.vault.accountsIndexGet();
    await host.vault.accountsIndexSet([summary('u1')], read);
    expect(host.state.indexWrites).toBe(0);
    await host.vault.accountsIndexSet([entry('u1', { name: 'Renamed' })], read);
    expect(host.state.indexWrites).toBe(1);
    expect(host.state.index).toEqual([entry('u1', { name: 'Renamed' })]);
  });
});
