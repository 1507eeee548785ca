import type { TFunction } from 'i18next';
import { z } from 'zod';

/** A finished issue of a parse, or the raw one an error map receives (which still has `input`). */
export type ValidationIssue = z.core.$ZodIssue | z.core.$ZodRawIssue;

type Values = Record<string, unknown>;
interface Message {
  key: string;
  values?: Values;
}

const util = z.core.util;

const CHECK_STRING_KEYS: Record<string, [string, string]> = {
  starts_with: ['error.string.startsWith', 'prefix'],
  ends_with: ['error.string.endsWith', 'suffix'],
  includes: ['error.string.includes', 'includes'],
  regex: ['error.string.regex', 'pattern'],
};

function field(issue: ValidationIssue, name: string): unknown {
  return (issue as unknown as Values)[name];
}

function typeName(t: TFunction, type: string): string {
  return t(`type.${type}`, { ns: 'validation', defaultValue: type });
}

function bound(issue: ValidationIssue, value: number | bigint): string | number {
  // A date bound arrives as milliseconds; people read it as a date.
  if (field(issue, 'origin') === 'date') return new Date(Number(value)).toLocaleDateString();
  return typeof value === 'bigint' ? value.toString() : value;
}

function sizeMessage(issue: ValidationIssue, group: 'tooSmall' | 'tooBig', limit: number | bigint) {
  const origin = String(field(issue, 'origin') ?? 'value');
  const range = field(issue, 'exact')
    ? 'exact'
    : field(issue, 'inclusive')
      ? 'inclusive'
      : 'notInclusive';
  const name = group === 'tooSmall' ? 'minimum' : 'maximum';
  return {
    key: `error.${group}.${origin}.${range}`,
    values: { [name]: bound(issue, limit), count: Number(limit) },
  };
}

function customMessage(issue: ValidationIssue): Message {
  const request = (field(issue, 'params') as Values | undefined)?.i18n;
  if (typeof request === 'string') return { key: request };
  if (request && typeof request === 'object') {
    const { key, values } = request as { key?: unknown; values?: unknown };
    if (typeof key === 'string') return { key, values: (values ?? {}) as Values };
  }
  return { key: 'error.custom' };
}

/** The catalogue key and values for one issue, or null where the check library's text stands. */
function describe(issue: ValidationIssue, t: TFunction): Message | null {
  switch (issue.code) {
    case 'invalid_type': {
      // A finished issue keeps its input only when the parse asked for it; without it the
      // message written at parse time (by the installed error map) is the one that knows.
      if (!('input' in issue)) return null;
      if (issue.input === undefined) return { key: 'error.undefined' };
      return {
        key: 'error.type',
        values: {
          expected: typeName(t, issue.expected),
          received: typeName(t, util.parsedType(issue.input)),
        },
      };
    }
    case 'unrecognized_keys':
      return {
        key: 'error.unrecognizedKeys',
        values: {
          keys: issue.keys.map((key) => `"${key}"`).join(', '),
          count: issue.keys.length,
        },
      };
    case 'invalid_union':
      return { key: 'error.union' };
    case 'invalid_key':
      return { key: 'error.invalidKey' };
    case 'invalid_element':
      return { key: 'error.invalidElement', values: { origin: typeName(t, issue.origin) } };
    case 'invalid_value':
      return {
        key: 'error.invalidValue',
        values: {
          values: util.joinValues(issue.values, ' | '),
          count: issue.values.length,
          expected: issue.values.length > 0 ? util.stringifyPrimitive(issue.values[0]) : '',
        },
      };
    case 'too_small':
      return sizeMessage(issue, 'tooSmall', issue.minimum);
    case 'too_big':
      return sizeMessage(issue, 'tooBig', issue.maximum);
    case 'invalid_format': {
      const check = CHECK_STRING_KEYS[issue.format];
      if (check) {
        const [key, parameter] = check;
        const name = key.slice('error.string.'.length);
        return { key, values: { [name]: field(issue, parameter) } };
      }
      return {
        key: 'error.string.generic',
        values: {
          validation: t(`validation.${issue.format}`, {
            ns: 'validation',
            defaultValue: issue.format,
          }),
        },
      };
    }
    case 'not_multiple_of':
      return { key: 'error.notMultipleOf', values: { multipleOf: issue.divisor } };
    case 'custom':
      return customMessage(issue);
    default:
      return null;
  }
}

/** A field's name for people: the dotted path as a key of the default namespaces, else itself. */
function pathLabel(path: readonly PropertyKey[], t: TFunction): string {
  const key = path.map(String).join('.');
  // A path can name a whole group of a catalogue; only a text counts as its label.
  const label: unknown = t(key, { defaultValue: key, returnObjects: true });
  return typeof label === 'string' ? label : key;
}

/**
 * The message for one issue in the current language, or undefined when the catalogues have none
 * for it (the check library's own English text then stands).
 */
export function issueMessage(issue: ValidationIssue, t: TFunction): string | undefined {
  const message = describe(issue, t);
  if (!message) return undefined;
  const path = issue.path ?? [];
  const withPath = path.length > 0 ? { path: pathLabel(path, t), context: 'with_path' } : {};
  const text: unknown = t(message.key, {
    ns: 'validation',
    ...message.values,
    ...withPath,
    defaultValue: '',
    returnObjects: false,
  });
  return typeof text === 'string' && text !== '' ? text : undefined;
}

/**
 * Translated messages for the issues of a failed parse, in their order. A type issue is told
 * apart from a missing value only by its input, so one parsed without it keeps the message
 * the error map gave it at parse time.
 */
export function validationMessages(
  source: z.core.$ZodError | readonly ValidationIssue[],
  t: TFunction,
): string[] {
  const issues: readonly ValidationIssue[] = 'issues' in source ? source.issues : source;
  return issues.map((issue) => issueMessage(issue, t) ?? issue.message ?? '');
}

/**
 * An error map that writes every issue's message in the current language, for a parse
 * (`schema.safeParse(value, { error })`) or for all of them (`z.config({ customError })`).
 */
export function validationErrorMap(t: TFunction): z.core.$ZodErrorMap {
  return (issue) => issueMessage(issue, t);
}
