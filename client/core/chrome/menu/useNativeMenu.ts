import { useEffect } from 'react';
import { desktopBridge } from '../../bridge/desktopBridge';
import { platform } from '../../platform/platform';
import { MENU_COMMANDS, type MenuCommandId } from './menuCommands';
import type { MenuCommandsApi } from './MenuCommandsProvider';

const KNOWN = new Set<string>(MENU_COMMANDS.map((command) => command.id));

/** On a Mac the host owns the application menu: run what it sends, tell it what applies. */
export function useNativeMenu(api: MenuCommandsApi, library: boolean): void {
  useEffect(() => {
    if (platform !== 'macos') return;
    return desktopBridge.menu.onCommand((id) => {
      if (KNOWN.has(id)) api.run(id as MenuCommandId);
    });
  }, [api]);
  useEffect(() => {
    if (platform !== 'macos') return;
    desktopBridge.menu.setEnabled(library).catch(() => undefined);
  }, [library]);
}
