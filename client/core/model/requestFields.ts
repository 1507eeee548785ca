import { isValidIcon, storedProjectColor } from './projectRules';
import { normaliseTag, TAG_MAX_LENGTH } from './tags';
import { z } from './zod';

// Field schemas shared by the request records. A refusal that the service answers with its own
// code carries that code in `params.code`, so the client refuses with the same one.

export const MAX_IDS = 500;

/** Trimmed text of `min` to `max` characters. */
export const trimmed = (min: number, max: number) => z.string().trim().min(min).max(max);

export const slug = z.string().regex(/^[a-z0-9-]{1,64}$/);

export const tag = z.string().transform(normaliseTag).pipe(z.string().min(1).max(TAG_MAX_LENGTH));

/** The service's ids are UUIDs, compared without regard to the case of their hex digits. */
export const uuid = z.guid();

export const uuidList = (min: number, max: number) => z.array(uuid).min(min).max(max);

export const projectIcon = z
  .string()
  .min(1)
  .refine(isValidIcon, { params: { code: 'bad_icon' } });

export const projectColor = z
  .string()
  .refine((color) => storedProjectColor(color) !== null)
  .transform((color) => storedProjectColor(color) ?? color);

export const position = z.int().min(0);

export const linkAddress = z.string().trim().min(1).max(2048);
