import type { FilterGroup } from '../derive/filters';
import { normaliseTypeName } from '../derive/dropType';
import { chipRule, withFieldValues } from '../filters/filterRules';

/** A filter the palette's input can type: `#tag`, `type:video`, `site:example.com`. */
export interface TokenChip {
  field: 'tag' | 'type' | 'site';
  value: string;
}

const SITE_PREFIX = /^site:/i;
const TYPE_PREFIX = /^type:/i;

/** The chip a whole token stands for, or null when it stands for none. */
export function tokenChip(token: string): TokenChip | null {
  if (token.startsWith('#')) {
    const tag = token.slice(1);
    return tag && !tag.includes('#') ? { field: 'tag', value: tag.toLowerCase() } : null;
  }
  if (TYPE_PREFIX.test(token)) {
    const type = normaliseTypeName(token.replace(TYPE_PREFIX, ''));
    return type ? { field: 'type', value: type } : null;
  }
  if (SITE_PREFIX.test(token)) {
    const host = token
      .replace(SITE_PREFIX, '')
      .toLowerCase()
      .replace(/^www\./, '');
    return host ? { field: 'site', value: host } : null;
  }
  return null;
}

/**
 * What Space or Enter typed at `caret` does to the input: when the text just before the caret is
 * a token, the token's chip and the text without it (the caret where the token began); else null,
 * and the key types as usual.
 */
export function takeToken(
  text: string,
  caret: number,
): { chip: TokenChip; text: string; caret: number } | null {
  const before = text.slice(0, caret);
  const start = before.search(/\S+$/);
  if (start < 0) return null;
  const chip = tokenChip(before.slice(start));
  if (!chip) return null;
  return { chip, text: text.slice(0, start) + text.slice(caret), caret: start };
}

/** The chips with the token's value added to its field's chip (not an inverted one). */
export function withTokenChip(chips: FilterGroup, chip: TokenChip): FilterGroup {
  const values = chipRule(chips, chip.field)?.value ?? [];
  if (values.includes(chip.value)) return chips;
  return withFieldValues(chips, chip.field, [...values, chip.value]);
}
