import { useEffect, useState } from 'react';
import type { ReactNode } from 'react';
import { I18nextProvider } from 'react-i18next';
import type { Resources } from './catalogues';
import { addResources, createI18n } from './i18n';

interface Props {
  locale: string;
  defaultLocale?: string;
  initialNamespace?: string;
  resources: Resources;
  children: ReactNode;
}

/** Gives every view below it the page's translator, created once from the boot's choice. */
export function LocalisationProvider({
  locale,
  defaultLocale,
  initialNamespace = 'desktop',
  resources,
  children,
}: Props) {
  const [instance] = useState(() =>
    createI18n({ locale, defaultLocale, initialNamespace, resources }),
  );
  const [initial] = useState(resources);
  useEffect(() => {
    if (resources !== initial) addResources(instance, locale, resources);
  }, [instance, initial, locale, resources]);
  return (
    <I18nextProvider i18n={instance} defaultNS={initialNamespace}>
      {children}
    </I18nextProvider>
  );
}
