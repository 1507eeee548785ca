import { formattingLocale } from '../formatLocale';
import { dateFormat, relativeTimeFormat } from './intlCache';

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

type DateInput = Date | string | number;

function toDate(value: DateInput): Date {
  return value instanceof Date ? value : new Date(value);
}

function startOfDay(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

/** Calendar days from `from` to `to`, counted in local time (so a DST change is still one day). */
export function calendarDays(from: Date, to: Date): number {
  return Math.round((startOfDay(to) - startOfDay(from)) / DAY);
}

/**
 * How long ago (or ahead) `value` is, in whole minutes, hours or days, in the short style and
 * with words such as "yesterday"; null under a minute, where the caller says "just now".
 */
export function formatRelativeTime(
  value: DateInput,
  locale = formattingLocale(),
  now: DateInput = Date.now(),
): string | null {
  const diff = toDate(value).getTime() - toDate(now).getTime();
  const size = Math.abs(diff);
  if (size < MINUTE) return null;
  const format = relativeTimeFormat(locale, { numeric: 'auto', style: 'short' });
  if (size < HOUR) return format.format(Math.trunc(diff / MINUTE), 'minute');
  if (size < DAY) return format.format(Math.trunc(diff / HOUR), 'hour');
  return format.format(Math.trunc(diff / DAY), 'day');
}

/** Month and day, with the year only when it is not this year's. */
export function formatShortDate(
  value: DateInput,
  locale = formattingLocale(),
  now: DateInput = Date.now(),
): string {
  const date = toDate(value);
  const sameYear = date.getFullYear() === toDate(now).getFullYear();
  const options: Intl.DateTimeFormatOptions = sameYear
    ? { month: 'short', day: 'numeric' }
    : { month: 'short', day: 'numeric', year: 'numeric' };
  return dateFormat(locale, options).format(date);
}

/** The time of a past item in a list: "just now", minutes, hours today, days this week, a date. */
export function formatListTime(
  value: DateInput,
  justNow: string,
  locale = formattingLocale(),
  now: DateInput = Date.now(),
): string {
  const date = toDate(value);
  const current = toDate(now);
  const diff = current.getTime() - date.getTime();
  if (diff < MINUTE) return justNow;
  // The locale's own words where it has them: one calendar day back reads "yesterday".
  const format = relativeTimeFormat(locale, { numeric: 'auto', style: 'short' });
  if (diff < HOUR) return format.format(-Math.floor(diff / MINUTE), 'minute');
  const days = calendarDays(date, current);
  if (days === 0) return format.format(-Math.floor(diff / HOUR), 'hour');
  if (days < 7) return format.format(-days, 'day');
  return formatShortDate(date, locale, current);
}

/** A date in the medium style with the time in the short style. */
export function formatDateTime(value: DateInput, locale = formattingLocale()): string {
  return dateFormat(locale, { dateStyle: 'medium', timeStyle: 'short' }).format(toDate(value));
}
