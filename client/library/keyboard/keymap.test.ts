import { keyAction, type KeyContext, type KeyEventFields } from './keymap';
import { focusPlace } from './focusScope';

function press(key: string, extra: Partial<KeyEventFields> = {}): KeyEventFields {
  const code = /^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : key;
  return { key, code, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, ...extra };
}

const free: KeyContext = { platform: 'windows', focus: 'free', sequence: false };
const name = (event: KeyEventFields, context: Partial<KeyContext> = {}) =>
  keyAction(event, { ...free, ...context });

describe('library keys', () => {
  test.each([
    ['Ctrl+K', press('k', { ctrlKey: true }), { name: 'openSearch' }],
    ['Ctrl+P', press('p', { ctrlKey: true }), { name: 'openSearch' }],
    ['Ctrl+Shift+P is not search', press('P', { ctrlKey: true, shiftKey: true }), null],
    ['Ctrl+\\', press('\\', { ctrlKey: true, code: 'Backslash' }), { name: 'toggleSidebar' }],
    ['Ctrl+Shift+L', press('L', { ctrlKey: true, shiftKey: true }), { name: 'toggleTheme' }],
    ['Ctrl+/', press('/', { ctrlKey: true, code: 'Slash' }), { name: 'openShortcuts' }],
    [
      'Ctrl+[ by position',
      press('ü', { ctrlKey: true, code: 'BracketLeft' }),
      { name: 'historyBack' },
    ],
    ['Ctrl+]', press(']', { ctrlKey: true, code: 'BracketRight' }), { name: 'historyForward' }],
    [
      'Ctrl+Shift+3',
      press('#', { ctrlKey: true, shiftKey: true, code: 'Digit3' }),
      { name: 'switchWorkspace', index: 2 },
    ],
    ['Ctrl+A', press('a', { ctrlKey: true }), { name: 'selectAll' }],
    ['Ctrl+Z', press('z', { ctrlKey: true }), { name: 'undo' }],
    ['Ctrl+Enter', press('Enter', { ctrlKey: true }), { name: 'openOriginal' }],
    ['Cmd is the mod key on a Mac only', press('k', { metaKey: true }), null],
    ['Ctrl+N', press('n', { ctrlKey: true }), { name: 'newDrop' }],
    ['Alt+N', press('n', { altKey: true }), { name: 'newDrop' }],
    [
      'Alt+N typed on a Korean layout',
      press('ㅜ', { altKey: true, code: 'KeyN' }),
      { name: 'newDrop' },
    ],
    ['Ctrl+Shift+N is not a new drop', press('N', { ctrlKey: true, shiftKey: true }), null],
    ['Ctrl+Alt+N is not a new drop', press('n', { ctrlKey: true, altKey: true }), null],
    ['Alt blocks everything', press('j', { altKey: true }), null],
    ['/', press('/'), { name: 'openSearch' }],
    ['J', press('j'), { name: 'move', delta: 1, extend: false }],
    ['Shift+J extends', press('J', { shiftKey: true }), { name: 'move', delta: 1, extend: true }],
    ['Down', press('ArrowDown'), { name: 'move', delta: 1, extend: false }],
    ['K', press('k'), { name: 'move', delta: -1, extend: false }],
    ['Shift+Up', press('ArrowUp', { shiftKey: true }), { name: 'move', delta: -1, extend: true }],
    [
      'J typed on a Korean layout',
      press('ㅓ', { code: 'KeyJ' }),
      { name: 'move', delta: 1, extend: false },
    ],
    ['Enter', press('Enter'), { name: 'open' }],
    ['Space', press(' ', { code: 'Space' }), { name: 'toggleSelected' }],
    ['Escape', press('Escape'), { name: 'escape' }],
    ['X', press('x'), { name: 'toggleSelectMode' }],
    ['F', press('f'), { name: 'favorite' }],
    ['P', press('p'), { name: 'pin' }],
    ['E', press('e'), { name: 'archive' }],
    ['M', press('m'), { name: 'pickProject' }],
    ['C', press('c'), { name: 'pickCategory' }],
    ['T', press('t'), { name: 'pickTags' }],
    ['Delete', press('Delete'), { name: 'delete' }],
    ['Backspace', press('Backspace'), { name: 'delete' }],
    ['G starts a sequence', press('g'), { name: 'startSequence' }],
    ['A alone is nothing', press('a'), null],
  ])('%s', (_name, event, expected) => {
    expect(name(event)).toEqual(expected);
  });

  test.each([
    ['a', 'all'],
    ['f', 'favorites'],
    ['r', 'archive'],
  ])('G then %s goes to %s', (key, view) => {
    expect(name(press(key), { sequence: true })).toEqual({ name: 'go', view });
  });

  test('Cmd is the mod key on a Mac, and Ctrl there is no mod', () => {
    expect(name(press('k', { metaKey: true }), { platform: 'macos' })).toEqual({
      name: 'openSearch',
    });
    expect(name(press('k', { ctrlKey: true }), { platform: 'macos' })).toBeNull();
  });

  test('in a text field or a widget only the global mod keys work', () => {
    for (const focus of ['text', 'widget'] as const) {
      expect(name(press('j'), { focus })).toBeNull();
      expect(name(press('Escape'), { focus })).toBeNull();
      expect(name(press('a', { ctrlKey: true }), { focus })).toBeNull();
      expect(name(press('z', { ctrlKey: true }), { focus })).toBeNull();
      expect(name(press('k', { ctrlKey: true }), { focus })).toEqual({ name: 'openSearch' });
    }
  });

  test('on a button Enter and Space are the button’s', () => {
    expect(name(press('Enter'), { focus: 'control' })).toBeNull();
    expect(name(press(' '), { focus: 'control' })).toBeNull();
    expect(name(press('j'), { focus: 'control' })).toEqual({
      name: 'move',
      delta: 1,
      extend: false,
    });
  });
});

describe('focus places', () => {
  test.each([
    ['<input type="text">', 'text'],
    ['<input type="checkbox">', 'control'],
    ['<input type="range">', 'free'],
    ['<textarea></textarea>', 'text'],
    ['<select></select>', 'text'],
    ['<div contenteditable="true"></div>', 'text'],
    ['<div role="menu"><button>x</button></div>', 'widget'],
    ['<div role="dialog"><span tabindex="0">x</span></div>', 'widget'],
    ['<div data-filter-chip><button>x</button></div>', 'widget'],
    ['<button>x</button>', 'control'],
    ['<a href="#">x</a>', 'control'],
    ['<div tabindex="0">x</div>', 'free'],
  ])('%s is %s', (html, expected) => {
    document.body.innerHTML = html;
    const root = document.body.firstElementChild as HTMLElement;
    const target = (root.querySelector('button, span, input') as HTMLElement | null) ?? root;
    expect(focusPlace(target)).toBe(expected);
  });
});
