import { afterEach, describe, expect, test, vi } from 'vitest';
import { z } from 'zod';
import { shippedI18n } from './testing/catalogueFiles';
import { validationErrorMap, validationMessages } from './validationMessages';

afterEach(() => vi.restoreAllMocks());

const form = z.strictObject({
  title: z.string().min(3).max(5),
  tags: z.array(z.string()).min(1),
  kind: z.enum(['link', 'note']),
  url: z.url().startsWith('https://'),
  stars: z.number().multipleOf(5),
});

function messagesFor(t: Parameters<typeof validationMessages>[1], value: unknown) {
  const result = form.safeParse(value, { error: validationErrorMap(t) });
  if (result.success) throw new Error('expected issues');
  return result.error.issues.map((issue) => issue.message);
}

describe('validation messages', () => {
  test('each kind of issue in English', async () => {
    const { t } = await shippedI18n('en');
    expect(
      messagesFor(t, { title: 'ab', tags: [], kind: 'file', url: 'ftp://x.org', stars: 7, x: 1 }),
    ).toEqual([
      'Must contain at least 3 character(s)',
      'Must contain at least 1 item(s)',
      'Must be one of "link" | "note"',
      'Must start with "https://"',
      'Must be a multiple of 5',
      'Unrecognized key: "x"',
    ]);
  });

  test('a missing value and a wrong type, with and without a path', async () => {
    const { t } = await shippedI18n('en');
    const map = { error: validationErrorMap(t) };
    const missing = z.object({ name: z.string() }).safeParse({}, map);
    expect(missing.error?.issues[0]?.message).toBe('name is required');
    expect(z.string().safeParse(undefined, map).error?.issues[0]?.message).toBe(
      'This field is required',
    );
    expect(z.object({ n: z.number() }).safeParse({ n: 'x' }, map).error?.issues[0]?.message).toBe(
      'n: expected number, but received text',
    );
    expect(z.number().safeParse([], map).error?.issues[0]?.message).toBe(
      'Expected number, but received list',
    );
  });

  test('a path that names a catalogue text is shown translated', async () => {
    const i18n = await shippedI18n('en');
    i18n.addResource('en', 'common', 'fields.email', 'Email address');
    const schema = z.object({ fields: z.object({ email: z.email() }), tray: z.string() });
    const result = schema.safeParse({ fields: {} }, { error: validationErrorMap(i18n.t) });
    // `tray` names a group of texts, not a text: the path itself is shown.
    expect(validationMessages(result.error?.issues ?? [], i18n.t)).toEqual([
      'Email address is required',
      'tray is required',
    ]);
  });

  test('Korean texts, with Korean plural forms only', async () => {
    const { t } = await shippedI18n('ko');
    expect(
      messagesFor(t, {
        title: 'abcdefg',
        tags: ['a'],
        kind: 'link',
        url: 'https://a.io',
        stars: 5,
        x: 1,
        y: 2,
      }),
    ).toEqual(['5자 이하로 입력해 주세요', '허용되지 않는 키: "x", "y"']);
  });

  test('a custom check names its own key and values; anything unknown keeps the library text', async () => {
    const i18n = await shippedI18n('en');
    i18n.addResource('en', 'validation', 'error.tooLate', 'Pick a day before {{day}}');
    const schema = z.string().superRefine((_, ctx) => {
      ctx.addIssue({
        code: 'custom',
        params: { i18n: { key: 'error.tooLate', values: { day: 'Friday' } } },
      });
      ctx.addIssue({ code: 'custom', message: 'plain' });
    });
    const issues = schema.safeParse('x').error?.issues ?? [];
    expect(validationMessages(issues, i18n.t)).toEqual([
      'Pick a day before Friday',
      'Invalid input',
    ]);
    const odd: z.core.$ZodIssue = {
      code: 'invalid_type',
      expected: 'string',
      path: [],
      message: 'library text',
    };
    expect(validationMessages([odd], i18n.t)).toEqual(['library text']);
  });
});
