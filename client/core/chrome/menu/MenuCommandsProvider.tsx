import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
} from 'react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { desktopBridge } from '../../bridge/desktopBridge';
import { useTheme } from '../../theme/ThemeProvider';
import { trimSlashes } from '../../ui/createUiAdapter';
import { isEditingCommand, runEditingCommand } from './editingCommands';
import { trackEditingFocus } from './editingFocus';
import type { MenuCommandId } from './menuCommands';
import { useMenuShortcuts } from './useMenuShortcuts';
import { useNativeMenu } from './useNativeMenu';

export type MenuHandlers = Partial<Record<MenuCommandId, () => void>>;

export interface MenuCommandsApi {
  /**
   * Runs a command: editing commands on `field` (by default the one with editing focus), the
   * others through their handler.
   */
  run(id: MenuCommandId, field?: HTMLElement | null): void;
  /** Whether the command can run now; `hasField` says whether a text field has editing focus. */
  enabled(id: MenuCommandId, hasField: boolean): boolean;
  /** Adds handlers on top of those already there; answers the function that removes them. */
  register(handlers: MenuHandlers): () => void;
  /** Marks the library shell as shown; answers the function that marks it gone. */
  showLibrary(): () => void;
}

// Without a text field these do nothing at all.
const FIELD_ONLY = new Set<MenuCommandId>(['redo', 'cut', 'copy', 'paste', 'selectAll']);

const MenuCommandsContext = createContext<MenuCommandsApi | null>(null);

function openExternal(url: string) {
  desktopBridge.openExternal(url).catch(() => undefined);
}

/** The commands every screen has, whoever is signed in. */
function useBuiltInHandlers(webUrl: string): MenuHandlers {
  const { toggle } = useTheme();
  const { i18n } = useTranslation();
  const korean = i18n.language.split('-')[0] === 'ko';
  return useMemo(() => {
    const web = trimSlashes(webUrl);
    return {
      closeWindow: () => void desktopBridge.window.close().catch(() => undefined),
      toggleTheme: toggle,
      reload: () => window.location.reload(),
      docs: () => openExternal(`${web}${korean ? '/ko' : ''}/docs`),
      openWeb: () => openExternal(web),
      checkUpdates: () => void desktopBridge.update.check().catch(() => undefined),
    };
  }, [webUrl, toggle, korean]);
}

interface Props {
  webUrl: string;
  children: ReactNode;
}

/** Holds the application menu's handlers: built-in ones plus those screens register. */
export function MenuCommandsProvider({ webUrl, children }: Props) {
  const builtIn = useBuiltInHandlers(webUrl);
  const [layers, setLayers] = useState<readonly MenuHandlers[]>([]);
  const [libraryViews, setLibraryViews] = useState(0);
  const library = libraryViews > 0;
  useEffect(trackEditingFocus, []);

  const handlers = useMemo(
    () => Object.assign({}, builtIn, ...layers) as MenuHandlers,
    [builtIn, layers],
  );

  const register = useCallback((layer: MenuHandlers) => {
    setLayers((current) => [...current, layer]);
    return () => setLayers((current) => current.filter((entry) => entry !== layer));
  }, []);

  const showLibrary = useCallback(() => {
    setLibraryViews((count) => count + 1);
    return () => setLibraryViews((count) => count - 1);
  }, []);

  const api = useMemo<MenuCommandsApi>(
    () => ({
      run(id, field) {
        if (isEditingCommand(id) && runEditingCommand(id, field ?? undefined)) return;
        if (!FIELD_ONLY.has(id)) handlers[id]?.();
      },
      enabled(id, hasField) {
        if (FIELD_ONLY.has(id)) return hasField;
        return Boolean(handlers[id]) || (id === 'undo' && hasField);
      },
      register,
      showLibrary,
    }),
    [handlers, register, showLibrary],
  );

  useMenuShortcuts(api, library);
  useNativeMenu(api, library);
  return <MenuCommandsContext.Provider value={api}>{children}</MenuCommandsContext.Provider>;
}

export function useMenuCommands(): MenuCommandsApi {
  const api = useContext(MenuCommandsContext);
  if (!api) throw new Error('useMenuCommands outside MenuCommandsProvider');
  return api;
}

/**
 * Supplies a screen's handlers for as long as it is shown. The latest handlers are always the
 * ones called; only the set of commands decides what is enabled.
 */
export function useMenuHandlers(handlers: MenuHandlers): void {
  const { register } = useMenuCommands();
  const latest = useRef(handlers);
  useEffect(() => {
    latest.current = handlers;
  });
  const ids = Object.keys(handlers).sort().join(' ');
  useEffect(() => {
    const layer = Object.fromEntries(
      ids
        .split(' ')
        .filter(Boolean)
        .map((id) => [id, () => latest.current[id as MenuCommandId]?.()]),
    ) as MenuHandlers;
    return register(layer);
  }, [register, ids]);
}

/**
 * Called by the library shell: while it is shown the menu answers its own shortcuts, and a Mac's
 * native menu enables the library's commands.
 */
export function useLibraryMenu(shown: boolean): void {
  const { showLibrary } = useMenuCommands();
  useEffect(() => (shown ? showLibrary() : undefined), [shown, showLibrary]);
}
