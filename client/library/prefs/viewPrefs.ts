import { readJson, writeJson } from '../../core/storage/storage';
import { storageKeys } from '../../core/storage/storageKeys';
import { parseSort, type Sort } from '../derive/sort';

export type Layout = 'table' | 'gallery';

export const CARD_FIELDS = ['type', 'author', 'platform', 'tags', 'summary', 'saved'] as const;
export type CardField = (typeof CARD_FIELDS)[number];
export type CardFields = Record<CardField, boolean>;

export const DEFAULT_CARD: CardFields = {
  type: true,
  author: true,
  platform: true,
  tags: true,
  summary: false,
  saved: false,
};

/** One view's stored preferences, as stored: every field may be missing or wrong. */
export interface ViewPrefs {
  sort?: string;
  layout?: string;
  card?: Partial<Record<CardField, boolean>>;
  columns?: Record<string, boolean>;
}

/** Per view key; the entry `*` holds column visibility for every view. */
export type ViewPrefsMap = Readonly<Record<string, ViewPrefs>>;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function booleans(value: unknown): Record<string, boolean> | undefined {
  if (!isRecord(value)) return undefined;
  const entries = Object.entries(value).filter(([, on]) => typeof on === 'boolean');
  return Object.fromEntries(entries) as Record<string, boolean>;
}

function cleanPrefs(value: unknown): ViewPrefs | null {
  if (!isRecord(value)) return null;
  const prefs: ViewPrefs = {};
  if (typeof value.sort === 'string') prefs.sort = value.sort;
  if (typeof value.layout === 'string') prefs.layout = value.layout;
  const card = booleans(value.card);
  if (card) prefs.card = card;
  const columns = booleans(value.columns);
  if (columns) prefs.columns = columns;
  return prefs;
}

/** Whatever is stored, made safe to read; anything unreadable counts as nothing stored. */
export function parseViewPrefs(stored: unknown): ViewPrefsMap {
  if (!isRecord(stored)) return {};
  const entries = Object.entries(stored).flatMap(([key, value]) => {
    const prefs = cleanPrefs(value);
    return prefs ? [[key, prefs] as const] : [];
  });
  return Object.fromEntries(entries);
}

export function readViewPrefs(): ViewPrefsMap {
  return parseViewPrefs(readJson(storageKeys.libraryViews));
}

export function writeViewPrefs(prefs: ViewPrefsMap): void {
  writeJson(storageKeys.libraryViews, prefs);
}

export function layoutOf(prefs: ViewPrefs | undefined): Layout {
  return prefs?.layout === 'gallery' ? 'gallery' : 'table';
}

export function sortOf(prefs: ViewPrefs | undefined): Sort {
  return parseSort(prefs?.sort);
}

export function cardOf(prefs: ViewPrefs | undefined): CardFields {
  return { ...DEFAULT_CARD, ...prefs?.card };
}

/** The map with one view's preferences changed. */
export function withViewPrefs(prefs: ViewPrefsMap, view: string, change: ViewPrefs): ViewPrefsMap {
  return { ...prefs, [view]: { ...prefs[view], ...change } };
}
