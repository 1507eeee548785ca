import type { z } from 'zod';

/** Every failure of the service and files clients. The message is the code. */
export class TesselApiError extends Error {
  override readonly name = 'TesselApiError';
  constructor(
    readonly code: string,
    /** 0 when no response arrived (or the request was refused before it was sent). */
    readonly status: number,
    /** Why a request record was refused before sending, for forms to show. */
    readonly issues: readonly z.core.$ZodIssue[] = [],
  ) {
    super(code);
  }
}

/** Failures of the agents client. The message is the code. */
export class AgentsApiError extends Error {
  override readonly name = 'AgentsApiError';
  constructor(
    readonly code: string,
    readonly status: number,
  ) {
    super(code);
  }
}

/** The chat service's error shape. */
export interface ErrorEnvelope {
  message: string;
  timestamp: string;
  path: string;
  code?: string;
}

export function isErrorEnvelope(value: unknown): value is ErrorEnvelope {
  if (typeof value !== 'object' || value === null) return false;
  const record = value as Record<string, unknown>;
  return (
    typeof record.message === 'string' &&
    typeof record.timestamp === 'string' &&
    typeof record.path === 'string' &&
    (!('code' in record) || typeof record.code === 'string')
  );
}

/** The code a caller shows for any failure. */
export function errorCode(error: unknown): string {
  return error instanceof TesselApiError ? error.code : 'internal';
}

/** A failed chat request; the message is the answer's body text, often an error envelope. */
export class ChatApiError extends Error {
  override readonly name = 'ChatApiError';
  constructor(
    readonly status: number,
    body: string,
  ) {
    super(body);
  }
}
