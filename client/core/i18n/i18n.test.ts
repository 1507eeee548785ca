import { afterEach, describe, expect, test, vi } from 'vitest';
import { addResources, createI18n } from './i18n';
import { loadCatalogues } from './catalogues';
import { formattingLocale } from './formatLocale';
import { serveCatalogues } from './testing/catalogueFiles';

afterEach(() => {
  vi.restoreAllMocks();
  document.cookie = 'locale=; max-age=0; path=/';
});

const json = (value: unknown) => new Response(JSON.stringify(value));

/** A Korean interface whose English catalogues come from the fake asset server. */
async function koreanWith(english: Record<string, Response | Error>) {
  serveCatalogues(english);
  const i18n = createI18n({
    locale: 'ko',
    resources: {
      ko: {
        desktop: { titleBar: { close: '닫기' } },
        common: { shared: '공통' },
        team: { members_one: '멤버 {{count}}명 (one)', members_other: '멤버 {{count}}명' },
      },
    },
  });
  await i18n.loadNamespaces(['desktop', 'common', 'team']);
  return i18n;
}

describe('loading catalogues', () => {
  test('every namespace at once; one that fails is logged and counts as empty', async () => {
    const fetchSpy = serveCatalogues({ 'en/team.json': new Response('gone', { status: 500 }) });
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const resources = await loadCatalogues('en');
    expect(fetchSpy).toHaveBeenCalledTimes(11);
    expect(resources.en?.team).toEqual({});
    expect(resources.en?.desktop).toMatchObject({ titleBar: { close: 'Close' } });
    expect(error).toHaveBeenCalledWith(
      'Error while loading i18n file: en/team.json',
      expect.any(Error),
    );

    // The client still starts: the failed namespace's keys show their fallbacks.
    const i18n = createI18n({ locale: 'en', resources });
    expect(i18n.t('switcher.title', { ns: 'team', defaultValue: 'Workspaces' })).toBe('Workspaces');
    expect(i18n.t('titleBar.close')).toBe('Close');
  });

  test('a file that is not a catalogue counts as empty too', async () => {
    serveCatalogues({
      'ko/ai.json': json(['not', 'an', 'object']),
      'ko/team.json': new TypeError('offline'),
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const resources = await loadCatalogues('ko');
    expect(resources.ko?.ai).toEqual({});
    expect(resources.ko?.team).toEqual({});
  });
});

describe('looking up texts', () => {
  test('a key missing in Korean shows the English text; missing everywhere, the default or the key', async () => {
    const i18n = await koreanWith({
      'en/desktop.json': json({ titleBar: { close: 'Close', back: 'Back' } }),
    });
    expect(i18n.t('titleBar.close')).toBe('닫기');
    expect(i18n.t('titleBar.back')).toBe('Back');
    expect(i18n.t('titleBar.nothing', { defaultValue: 'Fallback' })).toBe('Fallback');
    expect(i18n.t('titleBar.nothing')).toBe('titleBar.nothing');
  });

  test('a key missing in the asked namespace is found in the others, or named with its namespace', async () => {
    const i18n = await koreanWith({});
    expect(i18n.t('shared')).toBe('공통');
    expect(i18n.t('team:members', { count: 2 })).toBe('멤버 2명');
  });

  test('plurals follow the language: _one and _other in English, only _other in Korean', async () => {
    const korean = await koreanWith({});
    expect(korean.t('members', { ns: 'team', count: 1 })).toBe('멤버 1명');
    const english = createI18n({
      locale: 'en',
      resources: { en: { team: { n_one: '{{count}} member', n_other: '{{count}} members' } } },
    });
    expect(english.t('n', { ns: 'team', count: 1 })).toBe('1 member');
    expect(english.t('n', { ns: 'team', count: 0 })).toBe('0 members');
    expect(english.t('n', { ns: 'team', count: 5 })).toBe('5 members');
  });

  test('interpolation inserts values unescaped, knows the brand, and keeps a missing placeholder', () => {
    const debug = vi.spyOn(console, 'debug').mockImplementation(() => undefined);
    const i18n = createI18n({
      locale: 'en',
      resources: {
        en: {
          desktop: {
            open: 'Open {{- origin}} in {{brand}}',
            hello: 'Hello {{name}} <3',
            missing: 'Hi {{who}}',
          },
        },
      },
    });
    expect(i18n.t('open', { origin: 'https://a.io/?q=<b>&x' })).toBe(
      'Open https://a.io/?q=<b>&x in Tessel',
    );
    expect(i18n.t('hello', { name: '<i>Kim</i>' })).toBe('Hello <i>Kim</i> <3');
    expect(i18n.t('missing')).toBe('Hi {{who}}');
    expect(debug).toHaveBeenCalledWith('Missing interpolation value for key: who');
  });
});

describe('the provider', () => {
  test('records the language in the locale cookie without letting the cookie choose', () => {
    document.cookie = 'locale=ko; path=/';
    const i18n = createI18n({ locale: 'en', resources: { en: { desktop: {} } } });
    expect(i18n.language).toBe('en');
    expect(document.cookie).toContain('locale=en');
  });

  test('merges catalogues handed to it later and switches language and date formatting', async () => {
    serveCatalogues();
    const i18n = createI18n({
      locale: 'en',
      resources: { en: { desktop: { a: 'A', group: { b: 'B', c: 'C' } } } },
    });
    expect(formattingLocale()).toBe('en');
    addResources(i18n, 'en', { en: { desktop: { group: { c: 'C2' } } } });
    expect([i18n.t('a'), i18n.t('group.b'), i18n.t('group.c')]).toEqual(['A', 'B', 'C2']);
    addResources(i18n, 'ko', { ko: { desktop: { a: '가' } } });
    await vi.waitFor(() => expect(i18n.language).toBe('ko'));
    expect(i18n.t('a')).toBe('가');
    expect(formattingLocale()).toBe('ko');
  });
});
