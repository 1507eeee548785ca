import type { TFunction } from 'i18next';
import { z } from 'zod';
import { validationErrorMap } from '../i18n/validationMessages';

// The app's content security policy forbids eval; left to itself zod probes for it on first use.
z.config({ jitless: true });

/** Every issue a check reports from now on carries its message in the interface language. */
export function installValidationMessages(t: TFunction): void {
  z.config({ customError: validationErrorMap(t) });
}

export { z };
