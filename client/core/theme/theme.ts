import { readText, writeText } from '../storage/storage';
import { storageKeys } from '../storage/storageKeys';

export type ThemeChoice = 'light' | 'dark' | 'system';
export type ResolvedTheme = 'light' | 'dark';

export const THEME_KEY = storageKeys.theme.name;
const DARK_QUERY = '(prefers-color-scheme: dark)';

export function readThemeChoice(): ThemeChoice {
  const stored = readText(storageKeys.theme);
  return stored === 'light' || stored === 'dark' || stored === 'system' ? stored : 'system';
}

/** Without storage the choice lasts for this page only. */
export function storeThemeChoice(choice: ThemeChoice): void {
  writeText(storageKeys.theme, choice);
}

export function systemPrefersDark(): boolean {
  return window.matchMedia?.(DARK_QUERY).matches ?? false;
}

export function resolveTheme(choice: ThemeChoice, prefersDark: boolean): ResolvedTheme {
  if (choice === 'system') return prefersDark ? 'dark' : 'light';
  return choice;
}

/** Calls `listener` when the system's colour scheme changes. */
export function watchSystemScheme(listener: (dark: boolean) => void): () => void {
  const query = window.matchMedia?.(DARK_QUERY);
  if (!query) return () => undefined;
  const onChange = (event: MediaQueryListEvent) => listener(event.matches);
  query.addEventListener('change', onChange);
  return () => query.removeEventListener('change', onChange);
}

/** Puts the theme on the root element without animating every colour on the page. */
export function applyTheme(theme: ResolvedTheme, root: HTMLElement = document.documentElement) {
  const style = document.createElement('style');
  style.textContent = '*,*::before,*::after{transition:none!important}';
  document.head.appendChild(style);
  root.classList.remove(theme === 'dark' ? 'light' : 'dark');
  root.classList.add(theme);
  root.style.colorScheme = theme;
  // Reading a computed style flushes the change before transitions come back.
  void window.getComputedStyle(root).opacity;
  style.remove();
}
