import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { vi } from 'vitest';
import { NAMESPACES, type Resources } from '../catalogues';
import { createI18n } from '../i18n';

const localesDir = resolve(import.meta.dirname, '../../../assets/locales');

function readCatalogue(path: string): Response {
  try {
    return new Response(readFileSync(resolve(localesDir, path)), {
      headers: { 'content-type': 'application/json' },
    });
  } catch {
    return new Response('not found', { status: 404 });
  }
}

/** Answers `/locales/...` from the shipped files, as the host's asset server does. */
export function serveCatalogues(overrides: Record<string, Response | Error> = {}) {
  return vi.spyOn(globalThis, 'fetch').mockImplementation(async (input) => {
    const url = String(input);
    const path = url.replace(/^.*\/locales\//, '');
    const override = overrides[path];
    if (override instanceof Error) throw override;
    return override ?? readCatalogue(path);
  });
}

/** The shipped catalogues of one locale, read straight from disk. */
export function shippedResources(locale: string): Resources {
  return {
    [locale]: Object.fromEntries(
      NAMESPACES.map((ns) => [
        ns,
        JSON.parse(readFileSync(resolve(localesDir, locale, `${ns}.json`), 'utf8')),
      ]),
    ),
  };
}

/** A translator as boot makes it, with English loaded on demand from the shipped files. */
export async function shippedI18n(locale: string) {
  serveCatalogues();
  const instance = createI18n({ locale, resources: shippedResources(locale) });
  await instance.loadLanguages(['en']);
  await instance.loadNamespaces([...NAMESPACES]);
  return instance;
}
