import { createContext, useCallback, useContext, useEffect, useMemo, useState } from 'react';
import type { ReactNode } from 'react';
import {
  THEME_KEY,
  applyTheme,
  readThemeChoice,
  resolveTheme,
  storeThemeChoice,
  systemPrefersDark,
  watchSystemScheme,
} from './theme';
import type { ResolvedTheme, ThemeChoice } from './theme';

export interface ThemeStore {
  choice: ThemeChoice;
  resolved: ResolvedTheme;
  setChoice(choice: ThemeChoice): void;
  /** Switches between light and dark. */
  toggle(): void;
}

const ThemeContext = createContext<ThemeStore | null>(null);

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [choice, setChoiceState] = useState<ThemeChoice>(readThemeChoice);
  const [prefersDark, setPrefersDark] = useState(systemPrefersDark);
  const resolved = resolveTheme(choice, prefersDark);

  useEffect(() => watchSystemScheme(setPrefersDark), []);
  useEffect(() => {
    // Another window of the app changed the theme.
    const onStorage = (event: StorageEvent) => {
      if (event.key === THEME_KEY) setChoiceState(readThemeChoice());
    };
    window.addEventListener('storage', onStorage);
    return () => window.removeEventListener('storage', onStorage);
  }, []);
  useEffect(() => applyTheme(resolved), [resolved]);

  const setChoice = useCallback((next: ThemeChoice) => {
    storeThemeChoice(next);
    setChoiceState(next);
  }, []);
  const toggle = useCallback(
    () => setChoice(resolved === 'dark' ? 'light' : 'dark'),
    [resolved, setChoice],
  );

  const store = useMemo(
    () => ({ choice, resolved, setChoice, toggle }),
    [choice, resolved, setChoice, toggle],
  );
  return <ThemeContext.Provider value={store}>{children}</ThemeContext.Provider>;
}

export function useTheme(): ThemeStore {
  const store = useContext(ThemeContext);
  if (!store) throw new Error('useTheme outside ThemeProvider');
  return store;
}
