import { describe, expect, it, vi } from 'vitest';
import { shippedI18n } from '../i18n/testing/catalogueFiles';
import { refusalMessages } from './checkRequest';
import { createServiceClient } from './serviceClient';
import { AgentsApiError, ChatApiError, isErrorEnvelope, TesselApiError } from './errors';
import { chatErrorText, errorMessage } from './errorMessages';

// The shipped English catalogues, as the client shows them.
const { t } = await shippedI18n('en');
vi.restoreAllMocks();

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

describe('in Korean', () => {
  it('shows the Korean texts of codes and chat envelopes', async () => {
    const ko = (await shippedI18n('ko')).t;
    vi.restoreAllMocks();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(errorMessage(new TesselApiError('rate_limited', 429), ko)).toBe(
      '요청이 너무 많아요. 잠시 후 다시 시도하세요.',
    );
    const envelope = { message: 'm', timestamp: 't', path: 'p', code: 'MODEL_NOT_AVAILABLE' };
    expect(chatErrorText(new Error(JSON.stringify(envelope)), ko)).toBe(
      '지금은 이 모델을 사용할 수 없어요.',
    );
    vi.restoreAllMocks();
  });
});

describe('refusalMessages', () => {
  it('tells a form why a record was refused before sending', async () => {
    const service = createServiceClient('https://api.tessel.test/api/tessel', () => {
      throw new Error('nothing is sent');
    });
    const refused: unknown = await service
      .createCategory({ name: 'n'.repeat(65), autoArchive: 'yes' } as never)
      .catch((error: unknown) => error);
    expect(refused).toBeInstanceOf(TesselApiError);
    expect(refusalMessages(refused as TesselApiError, t)).toEqual([
      'Must contain at most 64 character(s)',
      'autoArchive: expected true or false, but received text',
    ]);
  });
});
