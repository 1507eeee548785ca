import type { Translate } from '../model/labels';
import { errorCode, isErrorEnvelope } from './errors';

/** The text shown for any failure: the `errors` entry of its code, else the one of `internal`. */
export function errorMessage(error: unknown, t: Translate): string {
  return codeMessage(errorCode(error), t);
}

/** The text of an error code the service reported, as `errorMessage` shows it. */
export function codeMessage(code: string, t: Translate): string {
  const internal = t('errors.internal', { ns: 'tessel' });
  return t(`errors.${code}`, { ns: 'tessel', defaultValue: internal });
}

// Chat envelope codes with texts of their own, in the `errors` group of the `ai` namespace.
const CHAT_ERROR_KEYS: Record<string, string> = {
  RATE_LIMIT_EXCEEDED: 'errors.rateLimitExceeded',
  MODEL_NOT_AVAILABLE: 'errors.modelNotAvailable',
  CONTEXT_LENGTH_EXCEEDED: 'errors.contextLengthExceeded',
};

/** The text shown for a failed chat request; the failure also goes to the console. */
export function chatErrorText(error: unknown, t: Translate): string {
  console.error('[AI Error]', error);
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  const envelope = parseJson(message);
  if (isErrorEnvelope(envelope)) {
    const key = envelope.code === undefined ? undefined : CHAT_ERROR_KEYS[envelope.code];
    return key ? t(key, { ns: 'ai' }) : envelope.message;
  }
  return message || t('errors.generic', { ns: 'ai' });
}

function parseJson(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}
