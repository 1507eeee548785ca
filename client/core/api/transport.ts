import type { Fetch } from './authorisedFetch';
import { checkRequest } from './checkRequest';
import type { RequestPlan } from './operation';

export interface Transport {
  /** Absolute; the plan's path is appended to it. */
  base: string;
  fetch: Fetch;
  /** Only clients built for a token of their own send it themselves. */
  token?: string;
}

/** The URL and options of a plan's request; a bad body is refused here, before anything goes out. */
export function buildRequest(transport: Transport, plan: RequestPlan): [string, RequestInit] {
  const headers = new Headers();
  if (transport.token) headers.set('authorization', `Bearer ${transport.token}`);
  const init: RequestInit = { method: plan.method, headers };
  if (plan.raw) {
    headers.set('content-type', plan.raw.type);
    init.body = plan.raw.data;
  } else if (plan.schema || plan.json !== undefined) {
    const body = plan.schema ? checkRequest(plan.schema, plan.json) : plan.json;
    headers.set('content-type', 'application/json');
    init.body = JSON.stringify(body);
  }
  if (plan.keepalive) init.keepalive = true;
  return [transport.base + plan.path, init];
}

/** The answer's JSON: no value for 204, null when the body is not JSON. */
export async function readAnswer(response: Response): Promise<unknown> {
  if (response.status === 204) return undefined;
  try {
    return JSON.parse(await response.text()) as unknown;
  } catch {
    return null;
  }
}

/** The named field of an answer, when the operation returns one. */
export function pickField(answer: unknown, field: string | undefined): unknown {
  if (field === undefined || answer === undefined || answer === null) return answer;
  return typeof answer === 'object' ? (answer as Record<string, unknown>)[field] : undefined;
}

/** The body's `error` when it is a string. */
export function errorField(body: unknown): string | undefined {
  if (typeof body !== 'object' || body === null) return undefined;
  const { error } = body as Record<string, unknown>;
  return typeof error === 'string' ? error : undefined;
}
