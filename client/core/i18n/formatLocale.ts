import { DEFAULT_LOCALE } from './locale';

let current: string = DEFAULT_LOCALE;

/** The locale dates and numbers are formatted in; the localisation provider keeps it current. */
export function formattingLocale(): string {
  return current;
}

export function setFormattingLocale(locale: string): void {
  current = locale;
}
