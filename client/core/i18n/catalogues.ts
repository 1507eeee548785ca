/** Every message namespace the client ships, in the order keys fall back across them. */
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

async function loadNamespace(locale: string, namespace: string): Promise<Catalogue> {
  try {
    const response = await fetch(`/locales/${locale}/${namespace}.json`);
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return (await response.json()) as Catalogue;
  } catch (error) {
    console.error(`Error while loading i18n file: ${locale}/${namespace}.json`, error);
    return {};
  }
}

/** Loads every namespace of `locale` at once; one that fails counts as empty. */
export async function loadCatalogues(
  locale: string,
  namespaces: readonly string[] = NAMESPACES,
): Promise<Resources> {
  const loaded = await Promise.all(namespaces.map((ns) => loadNamespace(locale, ns)));
  return { [locale]: Object.fromEntries(namespaces.map((ns, index) => [ns, loaded[index]!])) };
}
