import { formattingLocale } from '../formatLocale';
import { numberFormat } from './intlCache';

/** 1.2K, 3.4M; 1.2천, 3.4만 in Korean. */
export function formatCompactNumber(value: number, locale = formattingLocale()): string {
  return numberFormat(locale, { notation: 'compact' }).format(value);
}

function unit(locale: string, name: string, value: number, display: 'short' | 'long' = 'short') {
  return numberFormat(locale, { style: 'unit', unit: name, unitDisplay: display }).format(value);
}

/** Seconds (at least one), else minutes rounded up, else hours and any minutes left over. */
export function formatDuration(seconds: number, locale = formattingLocale()): string {
  if (seconds < 60) return unit(locale, 'second', Math.max(1, Math.ceil(seconds)));
  if (seconds < 3600) return unit(locale, 'minute', Math.ceil(seconds / 60));
  const minutes = Math.floor(seconds / 60);
  const hours = unit(locale, 'hour', Math.floor(minutes / 60));
  const rest = minutes % 60;
  return rest === 0 ? hours : `${hours} ${unit(locale, 'minute', rest)}`;
}

const BYTE_UNITS = ['kilobyte', 'megabyte', 'gigabyte', 'terabyte'] as const;

/** Bytes in words below 1024, else the largest unit up to terabytes that keeps it under 1024. */
export function formatByteSize(bytes: number, locale = formattingLocale()): string {
  if (bytes < 1024) return unit(locale, 'byte', bytes, 'long');
  let size = bytes;
  let index = -1;
  do {
    size /= 1024;
    index += 1;
  } while (size >= 1024 && index < BYTE_UNITS.length - 1);
  const digits = size < 10 ? 1 : 0;
  return numberFormat(locale, {
    style: 'unit',
    unit: BYTE_UNITS[index],
    unitDisplay: 'short',
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
  }).format(size);
}
