import i18next, { type i18n } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { NAMESPACES, type Resources } from './catalogues';
import { DEFAULT_LOCALE, SUPPORTED_LOCALES } from './locale';

export const PRODUCT_NAME = 'Tessel';

/** The localisation instance for this page, created once the catalogues are loaded. */
export async function createI18n(locale: string, resources: Resources): Promise<i18n> {
  const instance = i18next.createInstance();
  await instance.use(initReactI18next).init({
    lng: locale,
    fallbackLng: DEFAULT_LOCALE,
    supportedLngs: [...SUPPORTED_LOCALES],
    resources,
    ns: [...NAMESPACES],
    defaultNS: 'desktop',
    fallbackNS: NAMESPACES.filter((ns) => ns !== 'desktop'),
    partialBundledLanguages: true,
    interpolation: { escapeValue: false, defaultVariables: { brand: PRODUCT_NAME } },
    react: { useSuspense: false },
    returnNull: false,
  });
  return instance;
}
