import type { TFunction } from 'i18next';
import type { z } from 'zod';
import { validationMessages } from '../i18n/validationMessages';
import { TesselApiError } from './errors';

/**
 * Refuses a bad request record before it is sent: with the service's own code where a check
 * names one (`empty_patch`, `bad_icon`), else `invalid_body`; the issues go along for forms.
 */
export function checkRequest(schema: z.ZodType, body: unknown): unknown {
  // The input stays on each issue: it tells a missing value from a wrong type in the messages.
  const result = schema.safeParse(body, { reportInput: true });
  if (result.success) return result.data;
  const named = result.error.issues.find(
    (issue) => issue.code === 'custom' && typeof issue.params?.code === 'string',
  );
  const code = named?.code === 'custom' ? String(named.params?.code) : 'invalid_body';
  throw new TesselApiError(code, 0, result.error.issues);
}

/** What a form shows for a record refused before sending, in the current language. */
export function refusalMessages(error: TesselApiError, t: TFunction): string[] {
  return validationMessages(error.issues, t);
}
