import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { createAccountVault } from '../accounts/accountVault';
import { desktopBridge } from '../bridge/desktopBridge';
import { createCache } from '../cache/createCache';
import { MenuCommandsProvider } from '../chrome/menu/MenuCommandsProvider';
import { LocalisationProvider } from '../i18n/LocalisationProvider';
import { loadCatalogues } from '../i18n/catalogues';
import { startupLocale } from '../i18n/locale';
import { RootView } from '../root/RootView';
import type { SignedInView } from '../root/rootState';
import { createAuthClient } from '../signin/authClient';
import { ThemeProvider } from '../theme/ThemeProvider';
import { installLinkGuards } from './linkGuards';
import type { Services } from './services';
import '../../assets/styles/index.css';

const openExternal = (url: string) => {
  desktopBridge.openExternal(url).catch(() => undefined);
};

/**
 * Starts the client: link guards, the host's answer, the language and its catalogues, the cache,
 * then the root view, which shows `SignedIn` once a user is signed in.
 */
export async function boot(SignedIn: SignedInView): Promise<void> {
  installLinkGuards(openExternal);
  desktopBridge.answerQuits();
  // Nothing is drawn before the host has answered: its origins decide every request.
  const info = await desktopBridge.appInfo();
  const locale = startupLocale();
  document.documentElement.lang = locale;
  const resources = await loadCatalogues(locale);
  const services: Services = {
    info,
    auth: createAuthClient(info.apiUrl),
    cache: createCache(),
    vault: createAccountVault(desktopBridge),
    openExternal,
    onDeepLink: desktopBridge.onDeepLink,
  };
  const mount = document.getElementById('root');
  if (!mount) throw new Error('the entry page has no #root');
  createRoot(mount).render(
    <StrictMode>
      <LocalisationProvider locale={locale} resources={resources}>
        <ThemeProvider>
          <MenuCommandsProvider webUrl={info.webUrl}>
            <RootView services={services} SignedIn={SignedIn} />
          </MenuCommandsProvider>
        </ThemeProvider>
      </LocalisationProvider>
    </StrictMode>,
  );
}
