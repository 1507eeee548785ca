/** Every message namespace the client ships; after the first, the order keys fall back across. */
export const NAMESPACES = [
  'desktop',
  'ai',
  'common',
  'dashboard',
  'validation',
  'tessel',
  'guide',
  'guides',
  'connect',
  'agents',
  'team',
] as const;
export type Namespace = (typeof NAMESPACES)[number];

export type Catalogue = Record<string, unknown>;
export type Resources = Record<string, Record<string, Catalogue>>;

function isCatalogue(value: unknown): value is Catalogue {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** One namespace of one locale; a file that cannot be had is logged and counts as empty. */
export async function loadNamespace(locale: string, namespace: string): Promise<Catalogue> {
  try {
    const response = await fetch(`/locales/${locale}/${namespace}.json`);
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const catalogue: unknown = await response.json();
    if (!isCatalogue(catalogue)) throw new Error('not a catalogue');
    return catalogue;
  } catch (error) {
    console.error(`Error while loading i18n file: ${locale}/${namespace}.json`, error);
    return {};
  }
}

/** Loads every namespace of `locale` at once, as the resources the provider starts with. */
export async function loadCatalogues(
  locale: string,
  namespaces: readonly string[] = NAMESPACES,
): Promise<Resources> {
  const loaded = await Promise.all(namespaces.map((ns) => loadNamespace(locale, ns)));
  return { [locale]: Object.fromEntries(namespaces.map((ns, index) => [ns, loaded[index] ?? {}])) };
}
