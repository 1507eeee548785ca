import { AgentsApiError, TesselApiError } from './errors';
import type { RequestPlan } from './operation';
import { buildRequest, errorField, pickField, readAnswer, type Transport } from './transport';

export type Sender = (plan: RequestPlan) => Promise<unknown>;

/** A sender whose every failure is one error type, its code read from the body by `codeOf`. */
function typedSender(
  transport: Transport,
  fail: (code: string, status: number) => Error,
  codeOf: (body: unknown) => string,
): Sender {
  return async (plan) => {
    const [url, init] = buildRequest(transport, plan);
    let response: Response;
    try {
      response = await transport.fetch(url, init);
    } catch {
      throw fail('network', 0);
    }
    const answer = await readAnswer(response);
    if (!response.ok) throw fail(codeOf(answer), response.status);
    return pickField(answer, plan.field);
  };
}

/** Service and files clients: every failure is a `TesselApiError`. */
export function serviceSender(transport: Transport): Sender {
  return typedSender(
    transport,
    (code, status) => new TesselApiError(code, status),
    (body) => errorField(body) ?? 'internal',
  );
}

/** Extras client: a failure is a plain error named by the status, unless the row reads a 404. */
export function extrasSender(transport: Transport): Sender {
  return async (plan) => {
    const [url, init] = buildRequest(transport, plan);
    const response = await transport.fetch(url, init);
    if (response.status === 404 && plan.on404) return plan.on404 === 'none' ? null : undefined;
    if (!response.ok) throw new Error(String(response.status));
    return pickField(await readAnswer(response), plan.field);
  };
}

/** Agents client: every failure is an `AgentsApiError`. */
export function agentsSender(transport: Transport): Sender {
  return typedSender(
    transport,
    (code, status) => new AgentsApiError(code, status),
    agentsErrorCode,
  );
}

/** The body's `error` when a string, else the `code` of an `error` object, else `internal`. */
function agentsErrorCode(body: unknown): string {
  const text = errorField(body);
  if (text !== undefined) return text;
  const error = (body as { error?: unknown } | null | undefined)?.error;
  if (typeof error === 'object' && error !== null) {
    const { code } = error as Record<string, unknown>;
    if (typeof code === 'string') return code;
  }
  return 'internal';
}
