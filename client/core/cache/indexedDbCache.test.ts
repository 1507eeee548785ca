import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it } from 'vitest';
import type { LocalCache } from './cache';
import { makeDrop } from '../model/testing/makeDrop';
import { DROPS_PER_PART, writeDropList } from './cachedDropList';
import { createCache } from './createCache';
import { createIndexedDbCache } from './indexedDbCache';

/** Every key the database holds, read past the cache. */
function storedKeys(): Promise<IDBValidKey[]> {
  return new Promise((resolve, reject) => {
    const opening = indexedDB.open('tessel-cache');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const keys = db.transaction('kv').objectStore('kv').getAllKeys();
      keys.onsuccess = () => {
        db.close();
        resolve(keys.result);
      };
      keys.onerror = () => reject(keys.error);
    };
  });
}

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
});

describe('the indexed-database cache', () => {
  it('keeps records in "tessel-cache" version 1, store "kv", and answers copies', async () => {
    const cache = createIndexedDbCache();
    const tags = ['x'];
    await cache.set('u1:w1:drops', { drops: [{ id: 'a', tags }], serverTime: 't' });
    tags.push('changed later');
    expect(await cache.get('u1:w1:drops')).toEqual({
      drops: [{ id: 'a', tags: ['x'] }],
      serverTime: 't',
    });
    expect(await cache.get('missing')).toBeUndefined();

    const opened = await new Promise<IDBDatabase>((resolve, reject) => {
      const request = indexedDB.open('tessel-cache');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    expect(opened.version).toBe(1);
    expect([...opened.objectStoreNames]).toEqual(['kv']);
    opened.close();
  });

  it('deletes by prefix exactly the keys that start with it', async () => {
    const cache = createIndexedDbCache();
    for (const key of [
      'u1:',
      'u1:w1:drops',
      'u1:none:workspaces',
      'u10:w1:drops',
      'u0',
      'session:user',
    ]) {
      await cache.set(key, key);
    }
    await cache.deletePrefix('u1:');
    const left = await Promise.all(
      ['u1:', 'u1:w1:drops', 'u1:none:workspaces', 'u10:w1:drops', 'u0', 'session:user'].map(
        (key) => cache.get(key),
      ),
    );
    expect(left).toEqual([undefined, undefined, undefined, 'u10:w1:drops', 'u0', 'session:user']);
    await cache.clear();
    expect(await cache.get('session:user')).toBeUndefined();
  });

  it('fails with "indexedDB" where there is none, and the page then caches in memory', async () => {
    Reflect.deleteProperty(globalThis, 'indexedDB');
    await expect(createIndexedDbCache().get('k')).rejects.toThrow('indexedDB');
    const cache = createCache();
    await cache.set('k', { a: 1 });
    expect(await cache.get('k')).toEqual({ a: 1 });
  });

  it.each([
    ['clearing the cache', (cache: LocalCache) => cache.clear(), []],
    [
      "removing the account's keys",
      (cache: LocalCache) => cache.deletePrefix('u1:'),
      ['u2:w1:status'],
    ],
  ])('leaves none of a list being written in parts after %s', async (_case, remove, left) => {
    const cache = createIndexedDbCache();
    await cache.set('u2:w1:status', {});
    const drops = Array.from({ length: 2 * DROPS_PER_PART + 1 }, () => makeDrop());
    const writing = writeDropList(cache, 'u1:w1:drops', { drops, serverTime: 't', deletedIds: [] });
    await remove(cache);
    await writing;
    await cache.set('u1:w1:status', {});
    expect(await storedKeys()).toEqual(left);
  });
});
