import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { desktopBridge } from '../bridge/desktopBridge';
import { createMemoryCache } from '../cache/cache';
import { loadCatalogues } from '../i18n/catalogues';
import { createI18n } from '../i18n/i18n';
import { startupLocale } from '../i18n/locale';
import { RootView } from '../root/RootView';
import { ThemeProvider } from '../theme/ThemeProvider';
import { installLinkGuards } from './linkGuards';
import type { Services } from './services';
import '../../assets/styles/index.css';

const openExternal = (url: string) => {
  desktopBridge.openExternal(url).catch(() => undefined);
};

async function boot(): Promise<void> {
  installLinkGuards(openExternal);
  // Nothing is drawn before the host has answered: its origins decide every request.
  const info = await desktopBridge.appInfo();
  const locale = startupLocale();
  document.documentElement.lang = locale;
  const i18n = await createI18n(locale, await loadCatalogues(locale));
  const services: Services = {
    info,
    cache: createMemoryCache(),
    openExternal,
    onDeepLink: desktopBridge.onDeepLink,
    restoreSession: async () => null,
  };
  const mount = document.getElementById('root');
  if (!mount) throw new Error('the entry page has no #root');
  createRoot(mount).render(
    <StrictMode>
      <I18nextProvider i18n={i18n} defaultNS="desktop">
        <ThemeProvider>
          <RootView services={services} />
        </ThemeProvider>
      </I18nextProvider>
    </StrictMode>,
  );
}

void boot();
