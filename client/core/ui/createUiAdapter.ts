import { desktopBridge } from '../bridge/desktopBridge';
import type { AppInfo } from '../bridge/hostTypes';
import { setLanguage } from '../i18n/locale';
import { router, usePathname, useSearchParams } from '../routing/location';
import type { ThemeStore } from '../theme/ThemeProvider';
import { TesselLink } from './TesselLink';
import type { TesselUi } from './TesselUi';

export function trimSlashes(origin: string): string {
  return origin.replace(/\/+$/, '');
}

export function createUiAdapter(info: AppInfo, theme: ThemeStore, authorisedFetch: typeof fetch) {
  const webUrl = trimSlashes(info.webUrl);
  const adapter: TesselUi = {
    Link: TesselLink,
    router,
    usePathname,
    useSearchParams,
    theme,
    apiOrigin: trimSlashes(info.apiUrl),
    fetch: authorisedFetch,
    readBookmarks: desktopBridge.bookmarksRead,
    openExternal: (url) => {
      desktopBridge.openExternal(url).catch(() => undefined);
    },
    setLanguage,
    paths: {
      app: '/',
      index: '/',
      chatConversation: (chatId) => `${webUrl}/chat/${encodeURIComponent(chatId)}`,
    },
    logoUrl: () => null,
  };
  return adapter;
}
