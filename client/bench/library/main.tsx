import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { MenuCommandsProvider } from '../../core/chrome/menu/MenuCommandsProvider';
import { TitleBar } from '../../core/chrome/TitleBar';
import { LocalisationProvider } from '../../core/i18n/LocalisationProvider';
import { createLibrarySync } from '../../core/sync/librarySync';
import { ThemeProvider } from '../../core/theme/ThemeProvider';
import { createLibrary } from '../../library/store/createLibrary';
import { LibraryShell } from '../../library/LibraryShell';
import desktop from '../../assets/locales/en/desktop.json';
import tessel from '../../assets/locales/en/tessel.json';
import { BENCH_CATEGORIES, generateDrops } from './generateDrops';
import { measureDerivations } from './measure';
import '../../assets/styles/index.css';

// A page of its own for the library under load: a store of generated drops, the real screen.
const count = Number(new URLSearchParams(window.location.search).get('n') ?? '100000');
const drops = generateDrops(count);
const library = createLibrary();
library.access.write({
  load: 'ready',
  byId: new Map(drops.map((drop) => [drop.id, drop])),
  drops,
  categories: BENCH_CATEGORIES,
  serverTime: new Date().toISOString(),
});

declare global {
  interface Window {
    __bench: {
      library: typeof library;
      empty(): void;
      load(): Promise<void>;
      derive(): ReturnType<typeof measureDerivations>;
    };
  }
}
// A service that answers at once: the same drops, as a new list each time, and no changes since.
const instantService = {
  listDrops: async (query?: { updatedSince?: string }) =>
    query?.updatedSince
      ? { drops: [], serverTime: query.updatedSince, deletedIds: [] }
      : { drops: [...drops], serverTime: new Date().toISOString(), deletedIds: [] },
  listCategories: async () => BENCH_CATEGORIES,
  listProjects: async () => [],
  status: async () => null,
  sync: async () => null,
};

/** Empties the library, as it is before the first load. */
function empty(): void {
  library.access.write({ load: 'idle', drops: [], byId: new Map(), serverTime: null });
}

/** Loads the drops through the app's own loading. */
async function load(): Promise<void> {
  const sync = createLibrarySync({
    client: instantService,
    store: library.access,
    reportWriteFailure: () => undefined,
    pollingDisabled: () => true,
  });
  await sync.refresh();
}

window.__bench = {
  library,
  empty,
  load,
  derive: () => measureDerivations(drops, BENCH_CATEGORIES),
};

const quiet = {
  updateDrop: async () => null,
};
const noWrites = { beginWrite: () => undefined, endWrite: () => undefined };
// A host that answers every command with nothing and sends no events: the window's own
// commands have no window to act on here.
window.tesselHost = {
  invoke: async () => null,
  listen: () => () => undefined,
};

const root = document.getElementById('root');
if (root) {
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
              client={quiet}
              writes={noWrites}
            />
          </MenuCommandsProvider>
        </ThemeProvider>
      </LocalisationProvider>
    </StrictMode>,
  );
}
