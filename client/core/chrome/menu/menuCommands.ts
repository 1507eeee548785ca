import type { Shortcut } from '../../platform/shortcuts';

export type MenuId = 'file' | 'edit' | 'view' | 'help';

export type MenuCommandId =
  | 'settings'
  | 'importBookmarks'
  | 'closeWindow'
  | 'signOut'
  | 'undo'
  | 'redo'
  | 'cut'
  | 'copy'
  | 'paste'
  | 'selectAll'
  | 'toggleSidebar'
  | 'askAi'
  | 'toggleTheme'
  | 'reload'
  | 'shortcuts'
  | 'tour'
  | 'guide'
  | 'docs'
  | 'openWeb'
  | 'checkUpdates';

/**
 * Who answers the command's shortcut: `menu` entries are run by the menu's own key listener,
 * `library` ones are shown for reference and handled where they apply.
 */
export type ShortcutOwner = 'menu' | 'library';

export interface MenuCommand {
  id: MenuCommandId;
  menu: MenuId;
  group: 1 | 2;
  shortcut?: Shortcut;
  handledBy?: ShortcutOwner;
}

export const MENUS: readonly MenuId[] = ['file', 'edit', 'view', 'help'];

export const MENU_COMMANDS: readonly MenuCommand[] = [
  { id: 'settings', menu: 'file', group: 1, shortcut: { key: ',', mod: true }, handledBy: 'menu' },
  { id: 'importBookmarks', menu: 'file', group: 1 },
  {
    id: 'closeWindow',
    menu: 'file',
    group: 2,
    shortcut: { key: 'w', mod: true },
    handledBy: 'menu',
  },
  { id: 'signOut', menu: 'file', group: 2 },
  { id: 'undo', menu: 'edit', group: 1, shortcut: { key: 'z', mod: true }, handledBy: 'library' },
  {
    id: 'redo',
    menu: 'edit',
    group: 1,
    shortcut: { key: 'z', mod: true, shift: true },
    handledBy: 'library',
  },
  { id: 'cut', menu: 'edit', group: 2, shortcut: { key: 'x', mod: true }, handledBy: 'library' },
  { id: 'copy', menu: 'edit', group: 2, shortcut: { key: 'c', mod: true }, handledBy: 'library' },
  { id: 'paste', menu: 'edit', group: 2, shortcut: { key: 'v', mod: true }, handledBy: 'library' },
  {
    id: 'selectAll',
    menu: 'edit',
    group: 2,
    shortcut: { key: 'a', mod: true },
    handledBy: 'library',
  },
  {
    id: 'toggleSidebar',
    menu: 'view',
    group: 1,
    shortcut: { key: '\\', mod: true },
    handledBy: 'library',
  },
  { id: 'askAi', menu: 'view', group: 1, shortcut: { key: 'j', mod: true }, handledBy: 'library' },
  {
    id: 'toggleTheme',
    menu: 'view',
    group: 1,
    shortcut: { key: 'l', mod: true, shift: true },
    handledBy: 'library',
  },
  { id: 'reload', menu: 'view', group: 2, shortcut: { key: 'r', mod: true }, handledBy: 'menu' },
  {
    id: 'shortcuts',
    menu: 'help',
    group: 1,
    shortcut: { key: '/', mod: true },
    handledBy: 'library',
  },
  { id: 'tour', menu: 'help', group: 1 },
  { id: 'guide', menu: 'help', group: 1 },
  { id: 'docs', menu: 'help', group: 1 },
  { id: 'openWeb', menu: 'help', group: 1 },
  { id: 'checkUpdates', menu: 'help', group: 2 },
];
