import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ThemeProvider, useTheme } from './ThemeProvider';

let systemDark = false;
const mediaListeners = new Set<(event: MediaQueryListEvent) => void>();

beforeEach(() => {
  systemDark = false;
  mediaListeners.clear();
  window.localStorage.clear();
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: query.includes('dark') && systemDark,
    media: query,
    addEventListener: (_: string, listener: (event: MediaQueryListEvent) => void) =>
      mediaListeners.add(listener),
    removeEventListener: (_: string, listener: (event: MediaQueryListEvent) => void) =>
      mediaListeners.delete(listener),
  }));
});
afterEach(() => vi.unstubAllGlobals());

function Probe() {
  const theme = useTheme();
  return (
    <button type="button" onClick={theme.toggle}>
      {theme.choice}/{theme.resolved}
    </button>
  );
}

const root = document.documentElement;

describe('theme', () => {
  it('follows the system scheme live while the choice is system', () => {
    render(
      <ThemeProvider>
        <Probe />
      </ThemeProvider>,
    );
    expect(screen.getByRole('button')).toHaveTextContent('system/light');
    expect(root.classList.contains('light')).toBe(true);
    act(() => {
      systemDark = true;
      mediaListeners.forEach((listener) => listener({ matches: true } as MediaQueryListEvent));
    });
    expect(screen.getByRole('button')).toHaveTextContent('system/dark');
    expect(root.classList.contains('dark')).toBe(true);
    expect(root.classList.contains('light')).toBe(false);
    expect(root.style.colorScheme).toBe('dark');
  });

  it('keeps a choice under the key theme and picks up changes from other windows', () => {
    window.localStorage.setItem('theme', 'dark');
    render(
      <ThemeProvider>
        <Probe />
      </ThemeProvider>,
    );
    expect(screen.getByRole('button')).toHaveTextContent('dark/dark');
    act(() => screen.getByRole('button').click());
    expect(window.localStorage.getItem('theme')).toBe('light');
    expect(root.classList.contains('light')).toBe(true);
    act(() => {
      window.localStorage.setItem('theme', 'dark');
      window.dispatchEvent(new StorageEvent('storage', { key: 'theme' }));
    });
    expect(screen.getByRole('button')).toHaveTextContent('dark/dark');
  });

  it('reads an unknown stored value as system', () => {
    window.localStorage.setItem('theme', 'sepia');
    render(
      <ThemeProvider>
        <Probe />
      </ThemeProvider>,
    );
    expect(screen.getByRole('button')).toHaveTextContent('system/light');
  });
});
