import { describe, expect, test } from 'vitest';
import { shippedResources } from './testing/catalogueFiles';

const PLURAL = /_(zero|one|two|few|many|other)$/;

function flatten(catalogue: unknown, prefix = ''): Map<string, unknown> {
  const entries = new Map<string, unknown>();
  for (const [key, value] of Object.entries(catalogue as Record<string, unknown>)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (typeof value === 'object' && value !== null) {
      for (const [inner, text] of flatten(value, path)) entries.set(inner, text);
    } else {
      entries.set(path, value);
    }
  }
  return entries;
}

const placeholders = (text: unknown) =>
  [...String(text).matchAll(/\{\{-?\s*(\w+)\s*\}\}/g)].map((match) => match[1]).sort();

const english = shippedResources('en').en ?? {};
const korean = shippedResources('ko').ko ?? {};

describe.each(['common', 'validation', 'desktop', 'team'])('the %s catalogues', (namespace) => {
  const en = flatten(english[namespace]);
  const ko = flatten(korean[namespace]);
  const base = (keys: Iterable<string>) => new Set([...keys].map((key) => key.replace(PLURAL, '')));

  test('say the same things in both languages, with the same placeholders', () => {
    expect(en.size).toBeGreaterThan(0);
    expect(base(ko.keys())).toEqual(base(en.keys()));
    for (const [key, text] of ko) {
      expect(typeof text === 'string' && text.trim() !== '', key).toBe(true);
      const englishKey = en.has(key) ? key : key.replace(PLURAL, '_other');
      expect(placeholders(text), key).toEqual(placeholders(en.get(englishKey)));
    }
  });

  test('Korean has only the plural forms its rules can select', () => {
    expect([...ko.keys()].filter((key) => PLURAL.test(key) && !key.endsWith('_other'))).toEqual([]);
  });
});
