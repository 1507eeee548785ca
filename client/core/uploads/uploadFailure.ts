/** A failure of the upload engine's own making. Like the service's errors, its message is the code. */
export class UploadFailure extends Error {
  override readonly name = 'UploadFailure';
  constructor(
    readonly code: string,
    /** 0 when there was no response. */
    readonly status = 0,
    cause?: unknown,
  ) {
    super(code, cause === undefined ? undefined : { cause });
  }
}

export function cancelledFailure(): UploadFailure {
  return new UploadFailure(
    'cancelled',
    0,
    new DOMException('The upload was cancelled', 'AbortError'),
  );
}

interface Coded {
  code: string;
  status: number;
}

/** The string code and the status an error carries, as the service's and the engine's errors do. */
function coded(error: unknown): Coded | null {
  if (typeof error !== 'object' || error === null) return null;
  const { code, status } = error as Record<string, unknown>;
  if (typeof code !== 'string') return null;
  return { code, status: typeof status === 'number' ? status : 0 };
}

const RETRYABLE_SERVER_STATUSES = new Set([500, 502, 503, 504]);

/** A failure that may pass if the same step is tried again a little later. */
export function isRetryable(error: unknown): boolean {
  const failure = coded(error);
  if (!failure) return false;
  const { code, status } = failure;
  if (code === 'network' || code === 'rate_limited') return true;
  if (status === 408 || status === 429) return true;
  return RETRYABLE_SERVER_STATUSES.has(status) && code !== 'not_configured';
}

export function hasCode(error: unknown, code: string): boolean {
  return coded(error)?.code === code;
}

/** Storage refused the address itself (expired or not accepted); a fresh one may do. */
export function isRefusedAddress(error: unknown): boolean {
  const failure = coded(error);
  return failure?.code === 'storage_failed' && (failure.status === 400 || failure.status === 403);
}

/** What an upload fails with: an error that carries a code as it is, anything else as `internal`. */
export function reportedError(error: unknown): Error {
  if (error instanceof Error && coded(error)) return error;
  return new UploadFailure('internal', 0, error);
}
