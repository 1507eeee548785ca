import { afterEach, describe, expect, test, vi } from 'vitest';
import { LOCALE_KEY, chooseLocale, readStoredLocale, startupLocale, storeLocale } from './locale';

const SUPPORTED = ['en', 'ko'] as const;

describe('choosing the locale', () => {
  test.each([
    [['ko-KR'], 'ko'],
    [['en-GB'], 'en'],
    [['fr'], 'en'],
    [['fr-CA', 'ko'], 'ko'],
    [['KO'], 'ko'],
    [['zh-Hant-TW', 'de', 'ko-kr'], 'ko'],
    [[], 'en'],
  ])('%j gives %s', (candidates, expected) => {
    expect(chooseLocale(candidates, SUPPORTED, 'en')).toBe(expected);
  });
});

describe('the locale at start', () => {
  afterEach(() => {
    vi.restoreAllMocks();
    window.localStorage.clear();
  });

  test('a stored ko wins over an English web view; without it the web view decides', () => {
    vi.spyOn(navigator, 'languages', 'get').mockReturnValue(['en-US', 'en']);
    storeLocale('ko');
    expect(readStoredLocale()).toBe('ko');
    expect(startupLocale()).toBe('ko');
    window.localStorage.removeItem(LOCALE_KEY);
    expect(startupLocale()).toBe('en');
  });

  test('Canadian French then Korean starts in Korean; a stored unsupported value is passed over', () => {
    vi.spyOn(navigator, 'languages', 'get').mockReturnValue(['fr-CA', 'ko']);
    storeLocale('fr');
    expect(startupLocale()).toBe('ko');
  });

  test('storage that throws neither breaks reading nor writing', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(readStoredLocale()).toBeNull();
    expect(() => storeLocale('ko')).not.toThrow();
  });
});
