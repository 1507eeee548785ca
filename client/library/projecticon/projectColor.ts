import type { CSSProperties } from 'react';
import { PROJECT_COLORS } from '../../core/model/projectRules';

/** A preset takes the theme's point colour; a custom colour is used as it is. */
export function colorStyle(color: string | null | undefined): CSSProperties | undefined {
  if (!color) return undefined;
  if ((PROJECT_COLORS as readonly string[]).includes(color)) {
    return { color: `var(--project-${color})` };
  }
  return /^#[0-9a-f]{6}$/i.test(color) ? { color } : undefined;
}

/** Where the custom colour chooser starts. */
export const DEFAULT_CUSTOM_COLOR = '#6b7078';
