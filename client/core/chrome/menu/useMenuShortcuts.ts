import { useEffect } from 'react';
import { platform } from '../../platform/platform';
import { matchesShortcut } from '../../platform/shortcuts';
import { MENU_COMMANDS } from './menuCommands';
import type { MenuCommandsApi } from './MenuCommandsProvider';

const MENU_HANDLED = MENU_COMMANDS.filter((command) => command.handledBy === 'menu');

/** While the library is shown, the keys of the commands the menu itself answers for. */
export function useMenuShortcuts(api: MenuCommandsApi, active: boolean): void {
  useEffect(() => {
    if (!active) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented) return;
      const command = MENU_HANDLED.find(
        (entry) => entry.shortcut && matchesShortcut(event, entry.shortcut, platform),
      );
      if (!command || !api.enabled(command.id, false)) return;
      event.preventDefault();
      api.run(command.id);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [api, active]);
}
