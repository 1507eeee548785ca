import { createContext, useContext } from 'react';
import type { ReactNode } from 'react';
import type { BookmarkEntry } from '../bridge/hostTypes';
import type { Router } from '../routing/location';
import { usePathname, useSearchParams } from '../routing/location';
import type { ThemeStore } from '../theme/ThemeProvider';
import type { TesselLink } from './TesselLink';

/** Everything the library's screens take from the desktop shell around them. */
export interface TesselUi {
  Link: typeof TesselLink;
  router: Router;
  usePathname: typeof usePathname;
  useSearchParams: typeof useSearchParams;
  theme: ThemeStore;
  apiOrigin: string;
  fetch: typeof fetch;
  readBookmarks: () => Promise<BookmarkEntry[]>;
  openExternal: (url: string) => void;
  setLanguage: (locale: string) => void;
  paths: { app: string; index: string; chatConversation: (chatId: string) => string };
  logoUrl: () => string | null;
}

const TesselUiContext = createContext<TesselUi | null>(null);

export function TesselUiProvider({ value, children }: { value: TesselUi; children: ReactNode }) {
  return <TesselUiContext.Provider value={value}>{children}</TesselUiContext.Provider>;
}

export function useTesselUi(): TesselUi {
  const value = useContext(TesselUiContext);
  if (!value) throw new Error('useTesselUi outside TesselUiProvider');
  return value;
}
