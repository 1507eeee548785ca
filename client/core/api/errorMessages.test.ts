import { describe, expect, it, vi } from 'vitest';
import { AgentsApiError, ChatApiError, isErrorEnvelope, TesselApiError } from './errors';
import { chatErrorText, errorMessage } from './errorMessages';

// A catalogue fixture: a translator over a few keys, with i18next's default-value rule.
const catalogue: Record<string, string> = {
  'tessel:errors.network': "Can't reach the server. Check your connection.",
  'tessel:errors.internal': 'Something broke on our side. Try again.',
  'ai:errors.rateLimitExceeded': 'Too many requests. Please wait a moment.',
  'ai:errors.generic': 'Something went wrong, please try again.',
};
const t = (key: string, options: Record<string, unknown> = {}) =>
  catalogue[`${String(options.ns)}:${key}`] ?? (options.defaultValue as string | undefined) ?? key;

describe('errorMessage', () => {
  it.each([
    [
      'a TesselApiError by its code',
      new TesselApiError('network', 0),
      "Can't reach the server. Check your connection.",
    ],
    [
      'an unknown code as internal',
      new TesselApiError('nope', 500),
      'Something broke on our side. Try again.',
    ],
    [
      'any other error as internal',
      new AgentsApiError('network', 0),
      'Something broke on our side. Try again.',
    ],
  ])('shows %s', (_, error, text) => {
    expect(errorMessage(error, t)).toBe(text);
  });
});

describe('chatErrorText', () => {
  const envelope = (extra: object) =>
    JSON.stringify({
      message: 'Model says no',
      timestamp: '2026-01-01T00:00:00Z',
      path: '/api/ai/chat',
      ...extra,
    });

  it.each([
    [
      'a known envelope code',
      new ChatApiError(429, envelope({ code: 'RATE_LIMIT_EXCEEDED' })),
      'Too many requests. Please wait a moment.',
    ],
    ['another envelope code', new ChatApiError(500, envelope({ code: 'OTHER' })), 'Model says no'],
    ['an envelope without a code', new Error(envelope({})), 'Model says no'],
    ['a plain message', new Error('Stream broke'), 'Stream broke'],
    ['an empty message', new Error(''), 'Something went wrong, please try again.'],
    ['JSON that is not an envelope', new Error('{"message":"x"}'), '{"message":"x"}'],
  ])('shows %s', (_, error, text) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(chatErrorText(error, t)).toBe(text);
    expect(log).toHaveBeenCalledWith('[AI Error]', error);
    log.mockRestore();
  });

  it('takes an envelope only with its three strings and a string code if any', () => {
    const base = { message: 'm', timestamp: 't', path: 'p' };
    expect(isErrorEnvelope({ ...base, extra: 1 })).toBe(true);
    expect(isErrorEnvelope({ ...base, code: 5 })).toBe(false);
    expect(isErrorEnvelope({ message: 'm', timestamp: 't' })).toBe(false);
  });
});
