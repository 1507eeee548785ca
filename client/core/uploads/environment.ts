import { putToStorage } from './storagePut';

/** Time as the engine sees it, so tests can move it by hand. */
export interface Clock {
  /** Milliseconds since the epoch. */
  now(): number;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface Connectivity {
  online(): boolean;
  /** Runs `listener` on each "online" event of the platform; answers how to stop listening. */
  onOnline(listener: () => void): () => void;
}

export interface StoragePutRequest {
  url: string;
  headers: Readonly<Record<string, string>>;
  body: Blob | ArrayBuffer;
  signal: AbortSignal;
  /** Bytes of the body sent so far. */
  onProgress(sent: number): void;
}

/**
 * Sends bytes to a storage address and answers its `etag` header (null when there is none). Fails
 * with `storage_failed` and the status for a refusal, `network` when no answer came, and an abort
 * error when the signal fired.
 */
export type StoragePut = (request: StoragePutRequest) => Promise<string | null>;

/** Everything the engine takes from the platform. */
export interface UploadEnvironment {
  clock: Clock;
  /** Uniform in [0, 1). */
  random(): number;
  connectivity: Connectivity;
  put: StoragePut;
  /** SHA-256 of the bytes, or null where the platform offers no digest. */
  sha256: ((data: ArrayBuffer) => Promise<ArrayBuffer>) | null;
}

const browserClock: Clock = {
  now: () => Date.now(),
  setTimeout: (run, ms) => window.setTimeout(run, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
};

const browserConnectivity: Connectivity = {
  online: () => navigator.onLine,
  onOnline(listener) {
    window.addEventListener('online', listener);
    return () => window.removeEventListener('online', listener);
  },
};

/** The web view's own facilities. */
export function browserEnvironment(): UploadEnvironment {
  const subtle = globalThis.crypto?.subtle;
  return {
    clock: browserClock,
    random: Math.random,
    connectivity: browserConnectivity,
    put: putToStorage,
    sha256: subtle ? (data) => subtle.digest('SHA-256', data) : null,
  };
}
