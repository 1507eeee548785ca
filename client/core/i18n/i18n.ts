import i18next, { type i18n } from 'i18next';
import LanguageDetector from 'i18next-browser-languagedetector';
import resourcesToBackend from 'i18next-resources-to-backend';
import { initReactI18next } from 'react-i18next';
import { NAMESPACES, loadNamespace, type Resources } from './catalogues';
import { setFormattingLocale } from './formatLocale';
import { DEFAULT_LOCALE, SUPPORTED_LOCALES } from './locale';

export const PRODUCT_NAME = 'Tessel';

export interface LocalisationOptions {
  locale: string;
  defaultLocale?: string;
  initialNamespace?: string;
  resources: Resources;
}

// A missing value is a catalogue or caller slip; the placeholder stays so it shows up.
function keepPlaceholder(_text: string, match: string[]): string {
  const name = (match[1] ?? '').trim();
  console.debug(`Missing interpolation value for key: ${name}`);
  return match[0] ?? '';
}

/**
 * The page's localisation: starts in `locale` with its preloaded catalogues, falls back to
 * English (loaded on demand), and records the language in the `locale` cookie.
 */
export function createI18n({
  locale,
  defaultLocale = DEFAULT_LOCALE,
  initialNamespace = 'desktop',
  resources,
}: LocalisationOptions): i18n {
  const instance = i18next.createInstance();
  instance.on('languageChanged', setFormattingLocale);
  void instance
    .use(resourcesToBackend(loadNamespace))
    .use(LanguageDetector)
    .use(initReactI18next)
    .init({
      lng: locale,
      fallbackLng: defaultLocale,
      supportedLngs: [...SUPPORTED_LOCALES],
      ns: [initialNamespace],
      defaultNS: initialNamespace,
      fallbackNS: NAMESPACES.filter((ns) => ns !== initialNamespace),
      resources,
      partialBundledLanguages: true,
      initAsync: false,
      returnNull: false,
      missingInterpolationHandler: keepPlaceholder,
      interpolation: {
        escapeValue: false,
        // Texts say `{{brand}}` rather than spelling the product's name.
        defaultVariables: { brand: PRODUCT_NAME },
      },
      detection: {
        order: ['htmlTag', 'cookie', 'navigator'],
        lookupCookie: 'locale',
        caches: ['cookie'],
        cookieMinutes: 60 * 24 * 365,
        cookieOptions: { path: '/', sameSite: 'strict' },
      },
      react: { useSuspense: false },
    });
  return instance;
}

/**
 * Takes in catalogues handed to the provider later: merged into what it has (their keys win),
 * switching language when they are for another one.
 */
export function addResources(instance: i18n, locale: string, resources: Resources): void {
  for (const [lng, namespaces] of Object.entries(resources)) {
    for (const [ns, catalogue] of Object.entries(namespaces)) {
      instance.addResourceBundle(lng, ns, catalogue, true, true);
    }
  }
  if (instance.language !== locale) void instance.changeLanguage(locale);
}
