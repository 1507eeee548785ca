import { readJson, writeJson } from '../../core/storage/storage';
import { storageKeys } from '../../core/storage/storageKeys';

/** A search typed or a drop opened, with when (milliseconds). */
export interface RecentEntry {
  value: string;
  at: number;
}

/** The signed-in user's recent searches and opened drops, newest first. */
export interface RecentActivity {
  searches: RecentEntry[];
  drops: RecentEntry[];
}

/** Entries kept of each kind. */
export const RECENT_LIMIT = 20;

// Whose activity is remembered: set when a user is signed in, so that callers need not know.
let user: string | null = null;

/** Names the signed-in user (null when none); activity is kept per user. */
export function setSearchUser(userId: string | null): void {
  user = userId;
}

function isEntry(value: unknown): value is RecentEntry {
  if (typeof value !== 'object' || value === null) return false;
  const { value: text, at } = value as Record<string, unknown>;
  return typeof text === 'string' && typeof at === 'number' && Number.isFinite(at);
}

function entriesOf(value: unknown): RecentEntry[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter(isEntry)
    .map(({ value: text, at }) => ({ value: text, at }))
    .slice(0, RECENT_LIMIT);
}

/** The user's recent activity; storage that cannot be read, or holds something else, is empty. */
export function readRecent(): RecentActivity {
  const stored = user === null ? undefined : readJson(storageKeys.recentSearches(user));
  const record =
    typeof stored === 'object' && stored !== null ? (stored as Record<string, unknown>) : {};
  return { searches: entriesOf(record.searches), drops: entriesOf(record.drops) };
}

function change(kind: keyof RecentActivity, edit: (list: RecentEntry[]) => RecentEntry[]): void {
  if (user === null) return;
  const recent = readRecent();
  writeJson(storageKeys.recentSearches(user), { ...recent, [kind]: edit(recent[kind]) });
}

function without(list: RecentEntry[], value: string): RecentEntry[] {
  const lower = value.toLowerCase();
  return list.filter((entry) => entry.value.toLowerCase() !== lower);
}

function remember(kind: keyof RecentActivity, value: string): void {
  if (!value) return;
  change(kind, (list) =>
    [{ value, at: Date.now() }, ...without(list, value)].slice(0, RECENT_LIMIT),
  );
}

/** Adds a search to the user's recent searches (the same words in other letter case replaced). */
export function rememberSearch(text: string): void {
  remember('searches', text.trim());
}

/** Adds a drop to the user's recently opened drops. */
export function rememberDrop(id: string): void {
  remember('drops', id);
}

/** Takes a search off the user's recent searches. */
export function forgetSearch(text: string): void {
  change('searches', (list) => without(list, text.trim()));
}
