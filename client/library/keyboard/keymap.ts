import type { Platform } from '../../core/platform/platform';
import type { FocusPlace } from './focusScope';

export type KeyAction =
  | { name: 'openSearch' }
  | { name: 'toggleSidebar' }
  | { name: 'toggleTheme' }
  | { name: 'openShortcuts' }
  | { name: 'historyBack' }
  | { name: 'historyForward' }
  | { name: 'switchWorkspace'; index: number }
  | { name: 'selectAll' }
  | { name: 'undo' }
  | { name: 'openOriginal' }
  | { name: 'startSequence' }
  | { name: 'go'; view: 'all' | 'favorites' | 'archive' }
  | { name: 'move'; delta: 1 | -1; extend: boolean }
  | { name: 'open' }
  | { name: 'toggleSelected' }
  | { name: 'escape' }
  | { name: 'toggleSelectMode' }
  | { name: 'favorite' }
  | { name: 'pin' }
  | { name: 'archive' }
  | { name: 'pickProject' }
  | { name: 'pickCategory' }
  | { name: 'pickTags' }
  | { name: 'delete' }
  | { name: 'newDrop' };

export type KeyEventFields = Pick<
  KeyboardEvent,
  'key' | 'code' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'
>;

export interface KeyContext {
  platform: Platform;
  focus: FocusPlace;
  /** G was pressed less than 1,200 ms ago. */
  sequence: boolean;
}

export const SEQUENCE_MS = 1200;

/** The letter of a key, by position when a keyboard layout (Korean, say) types something else. */
function letterOf(event: KeyEventFields): string {
  if (/^[a-z]$/i.test(event.key)) return event.key.toLowerCase();
  return /^Key[A-Z]$/.test(event.code) ? event.code.slice(3).toLowerCase() : event.key;
}

const GO = { a: 'all', f: 'favorites', r: 'archive' } as const;

function withMod(event: KeyEventFields, letter: string, context: KeyContext): KeyAction | null {
  const shift = event.shiftKey;
  if (!shift && (letter === 'k' || letter === 'p')) return { name: 'openSearch' };
  if (event.key === '\\' || event.code === 'Backslash') return { name: 'toggleSidebar' };
  if (shift && letter === 'l') return { name: 'toggleTheme' };
  if (event.key === '/' || event.code === 'Slash') return { name: 'openShortcuts' };
  if (!shift && event.code === 'BracketLeft') return { name: 'historyBack' };
  if (!shift && event.code === 'BracketRight') return { name: 'historyForward' };
  const digit = /^Digit([1-9])$/.exec(event.code);
  if (shift && digit) return { name: 'switchWorkspace', index: Number(digit[1]) - 1 };
  if (context.focus === 'text' || context.focus === 'widget') return null;
  if (!shift && letter === 'a') return { name: 'selectAll' };
  if (!shift && letter === 'z') return { name: 'undo' };
  if (event.key === 'Enter') return { name: 'openOriginal' };
  return null;
}

function plain(event: KeyEventFields, letter: string, context: KeyContext): KeyAction | null {
  if (context.focus === 'text' || context.focus === 'widget') return null;
  const shift = event.shiftKey;
  if (context.sequence && !shift && letter in GO) {
    return { name: 'go', view: GO[letter as keyof typeof GO] };
  }
  switch (event.key) {
    case 'ArrowDown':
      return { name: 'move', delta: 1, extend: shift };
    case 'ArrowUp':
      return { name: 'move', delta: -1, extend: shift };
    case 'Enter':
      return context.focus === 'control' ? null : { name: 'open' };
    case ' ':
      return context.focus === 'control' ? null : { name: 'toggleSelected' };
    case 'Escape':
      return { name: 'escape' };
    case 'Delete':
    case 'Backspace':
      return { name: 'delete' };
    case '/':
      return { name: 'openSearch' };
  }
  if (letter === 'j') return { name: 'move', delta: 1, extend: shift };
  if (letter === 'k') return { name: 'move', delta: -1, extend: shift };
  if (shift) return null;
  const single: Record<string, KeyAction> = {
    g: { name: 'startSequence' },
    x: { name: 'toggleSelectMode' },
    f: { name: 'favorite' },
    p: { name: 'pin' },
    e: { name: 'archive' },
    m: { name: 'pickProject' },
    c: { name: 'pickCategory' },
    t: { name: 'pickTags' },
  };
  return single[letter] ?? null;
}

/** What a key press means in the library, or null when it is not the library's. */
export function keyAction(event: KeyEventFields, context: KeyContext): KeyAction | null {
  const modifiers = [event.altKey, event.ctrlKey, event.metaKey].filter(Boolean).length;
  if (modifiers === 1 && !event.shiftKey && letterOf(event) === 'n') return { name: 'newDrop' };
  if (event.altKey) return null;
  const mod = context.platform === 'macos' ? event.metaKey : event.ctrlKey;
  const other = context.platform === 'macos' ? event.ctrlKey : event.metaKey;
  if (other) return null;
  const letter = letterOf(event);
  return mod ? withMod(event, letter, context) : plain(event, letter, context);
}
