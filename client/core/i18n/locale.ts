import { readText, writeText } from '../storage/storage';
import { storageKeys } from '../storage/storageKeys';

export const SUPPORTED_LOCALES = ['en', 'ko'] as const;
export type Locale = (typeof SUPPORTED_LOCALES)[number];
export const DEFAULT_LOCALE: Locale = 'en';
export const LOCALE_LABELS: Record<Locale, string> = { en: 'English', ko: '한국어' };

export const LOCALE_KEY = storageKeys.locale.name;

/**
 * The first candidate the app supports, by exact tag or by its primary subtag ("ko-KR" gives
 * "ko"); the fallback when none is.
 */
export function chooseLocale<T extends string>(
  candidates: readonly string[],
  supported: readonly T[],
  fallback: T,
): T {
  for (const candidate of candidates) {
    const lower = candidate.toLowerCase();
    const exact = supported.find((locale) => locale.toLowerCase() === lower);
    if (exact) return exact;
    const primary = lower.split('-')[0];
    const byPrimary = supported.find((locale) => locale.toLowerCase() === primary);
    if (byPrimary) return byPrimary;
  }
  return fallback;
}

export function readStoredLocale(): string | null {
  return readText(storageKeys.locale);
}

/** Without storage the choice lasts for this page only. */
export function storeLocale(locale: string): void {
  writeText(storageKeys.locale, locale);
}

/** The locale to start in: the stored choice first, then the web view's languages. */
export function startupLocale(): Locale {
  const stored = readStoredLocale();
  const candidates = [...(stored ? [stored] : []), ...(navigator.languages ?? [])];
  return chooseLocale(candidates, SUPPORTED_LOCALES, DEFAULT_LOCALE);
}

/** The language only ever changes through a new start: store the choice, then reload. */
export function setLanguage(locale: string): void {
  storeLocale(locale);
  window.location.reload();
}
