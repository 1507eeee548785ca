import type { Platform } from './platform';

/** A key with its modifiers; `mod` is Ctrl on Windows and Command on a Mac. */
export interface Shortcut {
  key: string;
  mod?: boolean;
  shift?: boolean;
}

// These read better as typed than shifted to upper case; named keys read as names (F10, Enter).
const LITERAL_KEYS = new Set(['\\', ',', '/']);

function keyLabel(key: string): string {
  if (LITERAL_KEYS.has(key)) return key;
  return key.length > 1 ? key.charAt(0).toUpperCase() + key.slice(1) : key.toUpperCase();
}

/** "Ctrl+Shift+L" on Windows; "⇧⌘L" on a Mac. */
export function shortcutLabel(shortcut: Shortcut, platform: Platform): string {
  if (platform === 'macos') {
    return `${shortcut.shift ? '⇧' : ''}${shortcut.mod ? '⌘' : ''}${keyLabel(shortcut.key)}`;
  }
  return [shortcut.mod && 'Ctrl', shortcut.shift && 'Shift', keyLabel(shortcut.key)]
    .filter(Boolean)
    .join('+');
}

type KeyEventLike = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'>;

/**
 * The event is exactly this shortcut: its key, the platform's mod key held only when the
 * shortcut says so, Shift likewise, and no Alt or other system key.
 */
export function matchesShortcut(event: KeyEventLike, shortcut: Shortcut, platform: Platform) {
  const modHeld = platform === 'macos' ? event.metaKey : event.ctrlKey;
  const otherHeld = platform === 'macos' ? event.ctrlKey : event.metaKey;
  return (
    event.key.toLowerCase() === shortcut.key &&
    modHeld === Boolean(shortcut.mod) &&
    event.shiftKey === Boolean(shortcut.shift) &&
    !event.altKey &&
    !otherHeld
  );
}
