import type { StorageArea, StorageKey } from './storageKeys';

// The demo library must leave the user's own settings as they were.
let libraryWritable = true;

/** Whether keys of the library scope are written: false while the library shows demo data. */
export function setLibraryStorageWritable(writable: boolean): void {
  libraryWritable = writable;
}

function area(key: StorageKey): Storage | null {
  try {
    return key.area === 'local' ? window.localStorage : window.sessionStorage;
  } catch {
    // A web view may refuse storage altogether; every key then reads as absent.
    return null;
  }
}

function writable(key: StorageKey): boolean {
  return !key.library || libraryWritable;
}

/** The stored text, or null when absent or unreadable. */
export function readText(key: StorageKey): string | null {
  try {
    return area(key)?.getItem(key.name) ?? null;
  } catch {
    return null;
  }
}

/** Stores the text; a full or refused storage keeps the old value and says nothing. */
export function writeText(key: StorageKey, value: string): void {
  if (!writable(key)) return;
  try {
    area(key)?.setItem(key.name, value);
  } catch {
    // Settings are conveniences: without storage they last for this page only.
  }
}

export function removeKey(key: StorageKey): void {
  if (!writable(key)) return;
  try {
    area(key)?.removeItem(key.name);
  } catch {
    // As for writeText.
  }
}

/** The names of the stored keys of an area that begin with `prefix`. */
export function storedNames(storageArea: StorageArea, prefix: string): string[] {
  try {
    const store = area({ name: prefix, area: storageArea, library: false });
    if (!store) return [];
    const names: string[] = [];
    for (let index = 0; index < store.length; index += 1) {
      const name = store.key(index);
      if (name?.startsWith(prefix)) names.push(name);
    }
    return names;
  } catch {
    return [];
  }
}

/** The stored JSON value, or undefined when absent, unreadable or not JSON. */
export function readJson(key: StorageKey): unknown {
  const text = readText(key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export function writeJson(key: StorageKey, value: unknown): void {
  let text: string;
  try {
    text = JSON.stringify(value);
  } catch {
    return;
  }
  writeText(key, text);
}
