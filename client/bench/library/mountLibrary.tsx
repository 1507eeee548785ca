import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { MenuCommandsProvider } from '../../core/chrome/menu/MenuCommandsProvider';
import { TitleBar } from '../../core/chrome/TitleBar';
import { LocalisationProvider } from '../../core/i18n/LocalisationProvider';
import { ThemeProvider } from '../../core/theme/ThemeProvider';
import type { Library } from '../../library';
import { LibraryShell } from '../../library/LibraryShell';
import desktop from '../../assets/locales/en/desktop.json';
import tessel from '../../assets/locales/en/tessel.json';
import '../../assets/styles/index.css';

declare global {
  interface Window {
    tesselHost: { invoke(): Promise<null>; listen(): () => void };
  }
}

/** The real library screen under the title bar, for a store the benchmark fills itself. */
export function mountLibrary(library: Library): void {
  // A host that answers every command with nothing and sends no events: the window's own
  // commands have no window to act on here.
  window.tesselHost = { invoke: async () => null, listen: () => () => undefined };
  const root = document.getElementById('root');
  if (!root) return;
  root.className = 'root';
  root.dataset.theme = 'notion';
  createRoot(root).render(
    <StrictMode>
      <LocalisationProvider locale="en" resources={{ en: { desktop, tessel } }}>
        <ThemeProvider>
          <MenuCommandsProvider webUrl="https://tessel.example">
            <LibraryShell
              library={library}
              userId="bench"
              workspaceId="bench"
              titleBar={(shell) => <TitleBar shell={shell} />}
              client={{ updateDrop: async () => null }}
              writes={{ beginWrite: () => undefined, endWrite: () => undefined }}
            />
          </MenuCommandsProvider>
        </ThemeProvider>
      </LocalisationProvider>
    </StrictMode>,
  );
}
