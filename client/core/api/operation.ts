import type { z } from 'zod';

export type Method = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

/** What one table row turns into when called. */
export interface RequestPlan {
  method: Method;
  /** Relative to the client's base, with its `{}` parts filled and its query added. */
  path: string;
  /** Checked against the row's schema before anything is sent. */
  json?: unknown;
  schema?: z.ZodType;
  raw?: { data: Blob | ArrayBuffer; type: string };
  keepalive?: boolean;
  /** The one field of the answer the operation returns. */
  field?: string;
  /** How a 404 reads, where the row says it is no failure. */
  on404?: 'none' | 'ok';
}

type Query = Record<string, string | number | undefined>;

/** The leading arguments filled into a path's `{name}` parts. */
type PathArgs<Path extends string> = Path extends `${string}{${string}}${infer Rest}`
  ? [string | number, ...PathArgs<Rest>]
  : [];

/**
 * One endpoint row, built with the chained steps below. Each step adds to the operation's
 * arguments (`Args`) or fixes what it resolves to (`Result`); arguments come in the order path
 * parts, body or bytes, query, so rows chain their steps in that order.
 */
export class Row<Args extends unknown[], Result> {
  private constructor(private readonly spec: RowSpec) {}

  static of<Path extends string>(method: Method, path: Path): Row<PathArgs<Path>, void> {
    return new Row({ method, path });
  }

  /** A request record, checked by its schema; what the schema yields is what is sent. */
  body<S extends z.ZodType>(schema: S): Row<[...Args, body: z.input<S>], Result> {
    return new Row({ ...this.spec, schema, takesBody: true });
  }

  /** A body the transport sends as given, for records whose checks belong to their own Part. */
  sends<Body>(): Row<[...Args, body: Body], Result> {
    return new Row({ ...this.spec, takesBody: true });
  }

  /** Raw bytes with their own media type. */
  bytes(defaultType: string): Row<[...Args, data: Blob | ArrayBuffer, type?: string], Result> {
    return new Row({ ...this.spec, rawType: defaultType });
  }

  /** Query parameters; given defaults apply when a value is left out. */
  query<Q extends Query>(defaults: Partial<Q> = {}): Row<[...Args, query?: Q], Result> {
    return new Row({ ...this.spec, queryDefaults: defaults });
  }

  returns<R>(): Row<Args, R | null | undefined> {
    return new Row(this.spec);
  }

  /** Resolves to one field of the answer. */
  field<K extends keyof NonNullable<Result> & string>(
    key: K,
  ): Row<Args, NonNullable<Result>[K] | null | undefined> {
    return new Row({ ...this.spec, field: key });
  }

  keepalive(): Row<Args, Result> {
    return new Row({ ...this.spec, keepalive: true });
  }

  /** A 404 answers no value (`none`) or counts as done (`ok`) instead of failing. */
  on404(reading: 'none' | 'ok'): Row<Args, Result> {
    return new Row({ ...this.spec, on404: reading });
  }

  /** The request the operation sends for these arguments. */
  plan(args: unknown[]): RequestPlan {
    const { spec } = this;
    const rest = [...args];
    let path = spec.path.replace(/\{[^}]+\}/g, () => encodeURIComponent(String(rest.shift())));
    const plan: RequestPlan = { method: spec.method, path };
    if (spec.takesBody) plan.json = rest.shift();
    if (spec.schema) plan.schema = spec.schema;
    if (spec.rawType !== undefined) {
      const data = rest.shift() as Blob | ArrayBuffer;
      plan.raw = { data, type: (rest.shift() as string | undefined) ?? spec.rawType };
    }
    if (spec.queryDefaults) {
      path += queryString({ ...spec.queryDefaults, ...(rest.shift() as Query | undefined) }, path);
      plan.path = path;
    }
    if (spec.keepalive) plan.keepalive = true;
    if (spec.field) plan.field = spec.field;
    if (spec.on404) plan.on404 = spec.on404;
    return plan;
  }
}

interface RowSpec {
  method: Method;
  path: string;
  schema?: z.ZodType;
  takesBody?: boolean;
  rawType?: string;
  queryDefaults?: Query;
  keepalive?: boolean;
  field?: string;
  on404?: 'none' | 'ok';
}

function queryString(values: Query, path: string): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(values)) {
    if (value !== undefined) params.set(key, String(value));
  }
  const text = params.toString();
  if (!text) return '';
  return (path.includes('?') ? '&' : '?') + text;
}

export const get = <P extends string>(path: P) => Row.of('GET', path);
export const post = <P extends string>(path: P) => Row.of('POST', path);
export const put = <P extends string>(path: P) => Row.of('PUT', path);
export const patch = <P extends string>(path: P) => Row.of('PATCH', path);
export const del = <P extends string>(path: P) => Row.of('DELETE', path);

/** The operations of a table, each sending its row's request through `send`. */
export type Operations<T> = {
  [K in keyof T]: T[K] extends Row<infer Args, infer Result>
    ? (...args: Args) => Promise<Result>
    : never;
};

export function bindOperations<T extends Record<string, Row<never, unknown>>>(
  table: T,
  send: (plan: RequestPlan) => Promise<unknown>,
): Operations<T> {
  const operations: Record<string, (...args: unknown[]) => Promise<unknown>> = {};
  for (const [name, row] of Object.entries(table)) {
    operations[name] = (...args) => send(row.plan(args));
  }
  return operations as Operations<T>;
}
