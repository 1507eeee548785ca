import { describe, expect, test } from 'vitest';
import { detectPlatform } from './platform';
import { matchesShortcut, shortcutLabel } from './shortcuts';

describe('platform and shortcuts', () => {
  test.each([
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15', 'macos'],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)', 'windows'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) Edg/126.0', 'windows'],
  ])('%s is %s', (agent, expected) => {
    expect(detectPlatform(agent)).toBe(expected);
  });

  test.each([
    [{ key: ',', mod: true }, 'Ctrl+,', '⌘,'],
    [{ key: 'z', mod: true, shift: true }, 'Ctrl+Shift+Z', '⇧⌘Z'],
    [{ key: '\\', mod: true }, 'Ctrl+\\', '⌘\\'],
    [{ key: '/', mod: true }, 'Ctrl+/', '⌘/'],
    [{ key: 'f10' }, 'F10', 'F10'],
  ])('%j reads %s on Windows', (shortcut, windows, mac) => {
    expect(shortcutLabel(shortcut, 'windows')).toBe(windows);
    expect(shortcutLabel(shortcut, 'macos')).toBe(mac);
  });

  const press = (key: string, held: Partial<KeyboardEvent> = {}) => ({
    key,
    ctrlKey: false,
    metaKey: false,
    shiftKey: false,
    altKey: false,
    ...held,
  });

  test.each([
    [press('L', { ctrlKey: true, shiftKey: true }), true],
    [press('l', { ctrlKey: true }), false],
    [press('l', { ctrlKey: true, shiftKey: true, altKey: true }), false],
    [press('l', { ctrlKey: true, shiftKey: true, metaKey: true }), false],
    [press('l', { shiftKey: true }), false],
    [press('k', { ctrlKey: true, shiftKey: true }), false],
  ])('Ctrl+Shift+L matches %j: %s', (event, expected) => {
    expect(matchesShortcut(event, { key: 'l', mod: true, shift: true }, 'windows')).toBe(expected);
  });
});
