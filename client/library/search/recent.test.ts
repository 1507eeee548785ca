import { setLibraryStorageWritable } from '../../core/storage/storage';
import {
  forgetSearch,
  readRecent,
  RECENT_LIMIT,
  rememberDrop,
  rememberSearch,
  setSearchUser,
} from './recent';

const KEY = 'tessel.search.recent:u1';
const values = (list: { value: string }[]) => list.map((entry) => entry.value);

beforeEach(() => {
  localStorage.clear();
  setSearchUser('u1');
});
afterEach(() => setSearchUser(null));

describe('recent activity', () => {
  test('searches and drops are kept per user, newest first, the same words once whatever their case', () => {
    rememberSearch('Seoul cafés');
    rememberSearch('  tea  ');
    rememberSearch('seoul CAFÉS');
    rememberDrop('d1');
    rememberDrop('d2');
    rememberDrop('d1');
    expect(values(readRecent().searches)).toEqual(['seoul CAFÉS', 'tea']);
    expect(values(readRecent().drops)).toEqual(['d1', 'd2']);
    setSearchUser('u2');
    expect(readRecent()).toEqual({ searches: [], drops: [] });
    rememberSearch('other');
    setSearchUser('u1');
    expect(values(readRecent().searches)).toEqual(['seoul CAFÉS', 'tea']);
  });

  test('at most 20 of each are kept, and a search can be taken off', () => {
    for (let at = 0; at < 25; at += 1) rememberSearch(`query ${at}`);
    const searches = values(readRecent().searches);
    expect(searches).toHaveLength(RECENT_LIMIT);
    expect(searches[0]).toBe('query 24');
    forgetSearch('QUERY 24');
    expect(values(readRecent().searches)[0]).toBe('query 23');
  });

  test('stored entries without a text value and a numeric time are dropped on reading', () => {
    localStorage.setItem(
      KEY,
      JSON.stringify({
        searches: [{ value: 'ok', at: 1 }, { value: 2, at: 1 }, { value: 'no time' }, null, 'x'],
        drops: 'not a list',
      }),
    );
    expect(readRecent()).toEqual({ searches: [{ value: 'ok', at: 1 }], drops: [] });
  });

  test.each([
    ['unreadable storage', () => localStorage.setItem(KEY, '{not json')],
    ['another shape', () => localStorage.setItem(KEY, '[1, 2]')],
  ])('%s reads as empty', (_name, store) => {
    store();
    expect(readRecent()).toEqual({ searches: [], drops: [] });
  });

  test('nothing is kept without a signed-in user, for blank searches, or in the demo library', () => {
    setSearchUser(null);
    rememberSearch('tea');
    setSearchUser('u1');
    rememberSearch('   ');
    setLibraryStorageWritable(false);
    rememberDrop('d1');
    setLibraryStorageWritable(true);
    expect(localStorage.getItem(KEY)).toBeNull();
  });
});
