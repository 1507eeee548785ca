import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  readJson,
  readText,
  removeKey,
  setLibraryStorageWritable,
  writeJson,
  writeText,
} from './storage';
import { storageKeys } from './storageKeys';

afterEach(() => {
  setLibraryStorageWritable(true);
  vi.restoreAllMocks();
  window.localStorage.clear();
  window.sessionStorage.clear();
});

describe('the storage registry', () => {
  it('names every key once', () => {
    const names = Object.values(storageKeys).map((key) =>
      typeof key === 'function'
        ? (key as (...parts: string[]) => { name: string })('u', 'w').name
        : key.name,
    );
    expect(new Set(names).size).toBe(names.length);
    expect(storageKeys.sidebarLayout('u1', 'w1').name).toBe('tessel.sidebar.u1.w1');
    expect(storageKeys.recentSearches('u1').name).toBe('tessel.search.recent:u1');
  });

  it('reads and writes each area, and reads unparsable JSON as absent', () => {
    writeJson(storageKeys.libraryViews, { all: { layout: 'gallery' } });
    expect(readJson(storageKeys.libraryViews)).toEqual({ all: { layout: 'gallery' } });
    writeText(storageKeys.connectQueue, '[]');
    expect(window.sessionStorage.getItem('tessel.connect.queue')).toBe('[]');
    expect(window.localStorage.getItem('tessel.connect.queue')).toBeNull();
    window.localStorage.setItem('tessel:assistant', '{broken');
    expect(readJson(storageKeys.assistant)).toBeUndefined();
    removeKey(storageKeys.libraryViews);
    expect(readText(storageKeys.libraryViews)).toBeNull();
  });

  it('leaves library keys alone while the library shows demo data', () => {
    writeText(storageKeys.panelWidth, '500');
    setLibraryStorageWritable(false);
    writeText(storageKeys.panelWidth, '700');
    removeKey(storageKeys.panelWidth);
    writeText(storageKeys.sidebarWidth, '300');
    expect(readText(storageKeys.panelWidth)).toBe('500');
    expect(readText(storageKeys.sidebarWidth)).toBe('300');
  });

  it('swallows storage failures: reads give the default, writes do nothing', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(readText(storageKeys.theme)).toBeNull();
    expect(readJson(storageKeys.tips('u1'))).toBeUndefined();
    expect(() => writeJson(storageKeys.tips('u1'), { done: [] })).not.toThrow();
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(() => writeJson(storageKeys.tips('u1'), cyclic)).not.toThrow();
  });
});
