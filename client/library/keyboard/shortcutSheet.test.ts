import i18next from 'i18next';
import en from '../../assets/locales/en/tessel.json';
import { comboLabel, searchSheet, shortcutSections, type KeyCombo } from './shortcutSheet';

const i18n = i18next.createInstance();
await i18n.init({
  lng: 'en',
  resources: { en: { tessel: en } },
  interpolation: { escapeValue: false },
});
const t = i18n.getFixedT('en', 'tessel');

describe('shortcut labels', () => {
  test.each<[KeyCombo, string, string]>([
    [{ key: 'l', mod: true, shift: true }, 'Ctrl+Shift+L', '⇧⌘L'],
    [{ key: 'ArrowDown' }, '↓', '↓'],
    [{ key: 'ArrowUp' }, '↑', '↑'],
    [{ key: 'Enter', mod: true }, 'Ctrl+Enter', '⌘Enter'],
    [{ key: 'Escape' }, 'Esc', 'Esc'],
    [{ key: ' ' }, 'Space', 'Space'],
    [{ key: 'Delete' }, 'Delete', 'Delete'],
    [{ key: 'Backspace' }, 'Backspace', 'Backspace'],
    [{ key: '\\', mod: true }, 'Ctrl+\\', '⌘\\'],
    [{ key: 'n', alt: true }, 'Alt+N', '⌥N'],
    [{ sequence: ['g', 'a'] }, 'G then A', 'G then A'],
  ])('%o reads %s, and %s on a Mac', (combo, windows, mac) => {
    expect(comboLabel(combo, 'windows', t)).toBe(windows);
    expect(comboLabel(combo, 'macos', t)).toBe(mac);
  });

  test('"New drop" is Ctrl+N in the app window and Alt+N in a browser', () => {
    const first = (surface: 'desktop' | 'browser') =>
      shortcutSections(surface)[0]?.items.find((item) => item.id === 'newDrop')?.keys[0];
    expect(comboLabel(first('desktop') as KeyCombo, 'windows', t)).toBe('Ctrl+N');
    expect(comboLabel(first('desktop') as KeyCombo, 'macos', t)).toBe('⌘N');
    expect(comboLabel(first('browser') as KeyCombo, 'windows', t)).toBe('Alt+N');
  });

  test('the sheet’s search looks in section titles, labels and keys, ignoring case', () => {
    const rows = shortcutSections('desktop').flatMap((section) =>
      section.items.map((item) => ({
        section: t(`library.shortcuts.sections.${section.id}`),
        label: t(`library.shortcuts.items.${item.id}`),
        keys: comboLabel(item.keys[0] as KeyCombo, 'windows', t),
      })),
    );
    expect(rows).toHaveLength(29);
    expect(searchSheet(rows, 'DROPS').map((row) => row.label)).toEqual([
      'Go to All drops',
      'Favorite',
      'Pin',
      'Archive',
      'Add to a project',
      'Set the category',
      'Edit tags',
      'Delete',
    ]);
    expect(searchSheet(rows, 'then f').map((row) => row.label)).toEqual(['Go to Favorites']);
    expect(searchSheet(rows, 'ctrl+shift').map((row) => row.label)).toEqual([
      'Switch between light and dark',
      'Switch workspace',
    ]);
  });
});
