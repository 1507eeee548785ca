import type { AccountSummary } from '../bridge/hostTypes';
import type { SessionUser } from '../model/people';

export const MAX_ACCOUNTS = 5;
const MAX_INDEX_TEXT = 1200;
const MAX_EMAIL = 254;
const MAX_NAME = 80;
const MAX_IMAGE = 300;

const USER_ID = /^[A-Za-z0-9_-]{1,64}$/;

/** The host's rule for user ids: 1 to 64 letters, digits, "_" or "-". */
export function isUserId(value: unknown): value is string {
  return typeof value === 'string' && USER_ID.test(value);
}

function isSummary(entry: unknown): entry is AccountSummary {
  if (typeof entry !== 'object' || entry === null) return false;
  const { userId, email, name, image } = entry as Record<string, unknown>;
  return (
    isUserId(userId) &&
    typeof email === 'string' &&
    typeof name === 'string' &&
    (typeof image === 'string' || image === null)
  );
}

/** The entries of an index read from the host that the client accepts; the rest are ignored. */
export function acceptedIndex(read: unknown): AccountSummary[] {
  if (!Array.isArray(read)) return [];
  return read
    .filter(isSummary)
    .map(({ userId, email, name, image }) => ({ userId, email, name, image }));
}

/** Cuts to at most `max` UTF-16 units without splitting a character in two. */
function cut(text: string, max: number): string {
  if (text.length <= max) return text;
  const last = text.charCodeAt(max - 1);
  return text.slice(0, last >= 0xd800 && last <= 0xdbff ? max - 1 : max);
}

const textLength = (accounts: AccountSummary[]) => JSON.stringify(accounts).length;

/**
 * Shrinks the index until its JSON text fits the store: long fields are cut first, then every
 * picture goes, then every name.
 */
export function fitIndex(accounts: AccountSummary[]): AccountSummary[] {
  let fitted = accounts.map(({ userId, email, name, image }) => ({
    userId,
    email: cut(email, MAX_EMAIL),
    name: cut(name, MAX_NAME),
    image: image !== null && image.length > MAX_IMAGE ? null : image,
  }));
  if (textLength(fitted) > MAX_INDEX_TEXT)
    fitted = fitted.map((entry) => ({ ...entry, image: null }));
  if (textLength(fitted) > MAX_INDEX_TEXT) fitted = fitted.map((entry) => ({ ...entry, name: '' }));
  return fitted;
}

export function sameIndex(a: AccountSummary[], b: AccountSummary[]): boolean {
  return (
    a.length === b.length &&
    a.every(
      (entry, i) =>
        entry.userId === b[i]?.userId &&
        entry.email === b[i]?.email &&
        entry.name === b[i]?.name &&
        entry.image === b[i]?.image,
    )
  );
}

export function summaryOf(user: SessionUser): AccountSummary {
  return { userId: user.id, email: user.email, name: user.name, image: user.image };
}

/** An indexed account as a session user; a blank name falls back to the e-mail. */
export function userOf(summary: AccountSummary): SessionUser {
  return {
    id: summary.userId,
    email: summary.email,
    name: summary.name || summary.email,
    image: summary.image,
  };
}
