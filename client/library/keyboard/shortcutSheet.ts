import type { Platform } from '../../core/platform/platform';
import { shortcutLabel } from '../../core/platform/shortcuts';
import type { Translate } from '../../core/model/labels';

/** One key press: a key with its modifiers, or a sequence of plain keys. */
export type KeyCombo =
  { key: string; mod?: boolean; shift?: boolean; alt?: boolean } | { sequence: [string, string] };

export interface SheetItem {
  id: string;
  /** The first key is the one shown. */
  keys: KeyCombo[];
}

export interface SheetSection {
  id: 'general' | 'list' | 'drops';
  items: SheetItem[];
}

/** Where the page runs: the "New drop" key differs between the app window and a browser. */
export type Surface = 'desktop' | 'browser';

export function shortcutSections(surface: Surface): SheetSection[] {
  const newDrop: KeyCombo =
    surface === 'desktop' ? { key: 'n', mod: true } : { key: 'n', alt: true };
  return [
    {
      id: 'general',
      items: [
        { id: 'newDrop', keys: [newDrop] },
        { id: 'search', keys: [{ key: 'k', mod: true }, { key: 'p', mod: true }, { key: '/' }] },
        { id: 'sidebar', keys: [{ key: '\\', mod: true }] },
        { id: 'askAi', keys: [{ key: 'j', mod: true }] },
        { id: 'theme', keys: [{ key: 'l', mod: true, shift: true }] },
        { id: 'back', keys: [{ key: '[', mod: true }] },
        { id: 'forward', keys: [{ key: ']', mod: true }] },
        { id: 'undo', keys: [{ key: 'z', mod: true }] },
        { id: 'workspace', keys: [{ key: '1', mod: true, shift: true }] },
        { id: 'shortcuts', keys: [{ key: '/', mod: true }] },
      ],
    },
    {
      id: 'list',
      items: [
        { id: 'next', keys: [{ key: 'j' }, { key: 'ArrowDown' }] },
        { id: 'previous', keys: [{ key: 'k' }, { key: 'ArrowUp' }] },
        { id: 'open', keys: [{ key: 'Enter' }] },
        { id: 'openOriginal', keys: [{ key: 'Enter', mod: true }] },
        { id: 'select', keys: [{ key: ' ' }] },
        { id: 'selectMode', keys: [{ key: 'x' }] },
        {
          id: 'extend',
          keys: [
            { key: 'j', shift: true },
            { key: 'k', shift: true },
          ],
        },
        { id: 'selectAll', keys: [{ key: 'a', mod: true }] },
        { id: 'escape', keys: [{ key: 'Escape' }] },
        { id: 'goAll', keys: [{ sequence: ['g', 'a'] }] },
        { id: 'goFavorites', keys: [{ sequence: ['g', 'f'] }] },
        { id: 'goArchive', keys: [{ sequence: ['g', 'r'] }] },
      ],
    },
    {
      id: 'drops',
      items: [
        { id: 'favorite', keys: [{ key: 'f' }] },
        { id: 'pin', keys: [{ key: 'p' }] },
        { id: 'archive', keys: [{ key: 'e' }] },
        { id: 'project', keys: [{ key: 'm' }] },
        { id: 'category', keys: [{ key: 'c' }] },
        { id: 'tags', keys: [{ key: 't' }] },
        { id: 'delete', keys: [{ key: 'Delete' }, { key: 'Backspace' }] },
      ],
    },
  ];
}

const KEY_NAMES: Record<string, string> = {
  ArrowDown: '↓',
  ArrowUp: '↑',
  Enter: 'Enter',
  Delete: 'Delete',
  Escape: 'Esc',
  ' ': 'Space',
  Backspace: 'Backspace',
};

/**
 * A key as the sheet and the tooltips show it: ⇧ and ⌘ on a Mac, "Ctrl+Shift+L" elsewhere, named
 * keys by their names, and a sequence as "G then A".
 */
export function comboLabel(combo: KeyCombo, platform: Platform, t: Translate): string {
  if ('sequence' in combo) {
    const [first, second] = combo.sequence.map((key) => key.toUpperCase());
    return t('library.shortcuts.then', { ns: 'tessel', first, second });
  }
  const named = KEY_NAMES[combo.key];
  const label = shortcutLabel(
    { key: named ? named.toLowerCase() : combo.key, mod: combo.mod, shift: combo.shift },
    platform,
  );
  const key =
    named && label.toLowerCase().endsWith(named.toLowerCase())
      ? `${label.slice(0, label.length - named.length)}${named}`
      : label;
  if (!combo.alt) return key;
  return platform === 'macos' ? `⌥${key}` : `Alt+${key}`;
}

export interface SheetRow {
  section: string;
  label: string;
  keys: string;
}

/** The rows whose section title, label or key text contains the typed text, ignoring case. */
export function searchSheet(rows: readonly SheetRow[], query: string): SheetRow[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return [...rows];
  return rows.filter((row) =>
    [row.section, row.label, row.keys].some((text) => text.toLowerCase().includes(needle)),
  );
}
