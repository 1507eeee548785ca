import { TesselApiError } from '../../api/errors';
import type { JsonObject } from '../../model/json';
import { makeDrop } from '../../model/testing/makeDrop';
import type { BeginUpload, CompleteUpload } from '../../model/uploadRequests';
import type { StoragePutRequest } from '../environment';
import type { UploadService } from '../uploadSteps';

export interface FakeUpload {
  id: string;
  begun: BeginUpload;
  method: 'put' | 'multipart';
  partSize: number;
  parts: number;
  stored: Map<number, { bytes: Uint8Array; etag: string }>;
  /** The file as completed. */
  completed: Uint8Array | null;
}

export interface PutCall {
  url: string;
  uploadId: string;
  /** 0 for the PUT of a whole file. */
  part: number;
  request: StoragePutRequest;
}

/** How a PUT ends: stored (answering an etag or none), failed with an error, or held by the test. */
export type PutOutcome = 'store' | 'no-etag' | 'hold' | Error;

export interface HeldPut {
  call: PutCall;
  progress(sent: number): void;
  release(): Promise<void>;
  fail(error: Error): void;
}

type Operation = 'begin' | 'partUrls' | 'status' | 'complete' | 'abort';

/**
 * An in-memory service and its storage, as the upload engine sees them: the service's upload
 * operations and the storage PUT. It records every call and lets a test fail or hold any of them.
 */
export class FakeStorageService {
  /** Files up to this size go in one PUT. */
  putThreshold = 8;
  partSize = 4;
  /** SHA-256 of the files the service holds already. */
  readonly known = new Set<string>();
  readonly uploads = new Map<string, FakeUpload>();
  readonly calls: Record<Operation, unknown[]> = {
    begin: [],
    partUrls: [],
    status: [],
    complete: [],
    abort: [],
  };
  readonly puts: PutCall[] = [];
  readonly held: HeldPut[] = [];
  onPut: (call: PutCall) => PutOutcome = () => 'store';
  private readonly failures: Record<Operation, Error[]> = {
    begin: [],
    partUrls: [],
    status: [],
    complete: [],
    abort: [],
  };
  private serial = 0;

  /** The next calls of an operation fail with these errors, one each. */
  fail(operation: Operation, ...errors: Error[]): void {
    this.failures[operation].push(...errors);
  }

  readonly service: UploadService = {
    beginUpload: async (body) => {
      this.call('begin', body);
      const id = `up-${this.calls.begin.length}`;
      const duplicate = body.sha256 !== undefined && this.known.has(body.sha256);
      const method = body.size <= this.putThreshold ? 'put' : 'multipart';
      const parts = Math.ceil(body.size / this.partSize);
      const upload: FakeUpload = {
        id,
        begun: body,
        method,
        partSize: this.partSize,
        parts,
        stored: new Map(),
        completed: null,
      };
      this.uploads.set(id, upload);
      const expiresAt = '2025-03-08T12:00:00.000Z';
      const answer: JsonObject = { uploadId: id, duplicate, method, expiresAt };
      if (method === 'put') return { ...answer, url: this.url(id, 0), headers: { 'x-kind': 'k' } };
      return { ...answer, partSize: this.partSize, parts };
    },
    uploadPartUrls: async (id, { partNumbers }) => {
      this.call('partUrls', partNumbers);
      this.upload(id);
      return {
        parts: partNumbers.map((partNumber) => ({ partNumber, url: this.url(id, partNumber) })),
      };
    },
    uploadStatus: async (id) => {
      this.call('status', id);
      const upload = this.upload(id);
      return {
        method: upload.method,
        size: upload.begun.size,
        partSize: upload.partSize,
        parts: upload.parts,
        expiresAt: '2025-03-08T12:00:00.000Z',
        done: [...upload.stored].map(([partNumber, { bytes, etag }]) => ({
          partNumber,
          size: bytes.length,
          etag,
        })),
      };
    },
    completeUpload: async (id, body: CompleteUpload) => {
      this.call('complete', { id, body });
      const upload = this.upload(id);
      const pieces = (body.parts ?? []).map(({ partNumber, etag }) => {
        const stored = upload.stored.get(partNumber);
        if (stored?.etag !== etag) throw new TesselApiError('upload_incomplete', 400);
        return stored.bytes;
      });
      if (upload.method === 'multipart' && pieces.length !== upload.parts) {
        throw new TesselApiError('upload_incomplete', 400);
      }
      upload.completed = concat(
        upload.method === 'put' ? [...upload.stored.values()].map((s) => s.bytes) : pieces,
      );
      return { drop: makeDrop({ id: `drop-of-${id}`, kind: 'file' }) };
    },
    abortUpload: async (id) => {
      this.call('abort', id);
      this.uploads.delete(String(id));
    },
  };

  readonly put = async (request: StoragePutRequest): Promise<string | null> => {
    const [, uploadId = '', part = ''] = new URL(request.url).pathname.split('/');
    const call: PutCall = { url: request.url, uploadId, part: Number(part), request };
    this.puts.push(call);
    if (request.signal.aborted) throw abortError();
    const outcome = this.onPut(call);
    if (outcome instanceof Error) throw outcome;
    if (outcome === 'hold') await this.hold(call);
    const bytes = new Uint8Array(
      request.body instanceof ArrayBuffer ? request.body : await request.body.arrayBuffer(),
    );
    request.onProgress(bytes.length);
    const etag = `etag-${++this.serial}`;
    this.upload(uploadId).stored.set(call.part || 1, { bytes, etag });
    return outcome === 'no-etag' ? null : etag;
  };

  /** The PUTs that reached storage for one part (all of them when no part is named). */
  putsOf(part?: number): PutCall[] {
    return this.puts.filter((call) => part === undefined || call.part === part);
  }

  private hold(call: PutCall): Promise<void> {
    return new Promise<void>((resolve, reject) => {
      const { signal } = call.request;
      const onAbort = () => reject(abortError());
      signal.addEventListener('abort', onAbort, { once: true });
      this.held.push({
        call,
        progress: (sent) => call.request.onProgress(sent),
        release: async () => {
          signal.removeEventListener('abort', onAbort);
          resolve();
        },
        fail: (error) => {
          signal.removeEventListener('abort', onAbort);
          reject(error);
        },
      });
    });
  }

  private call(operation: Operation, detail: unknown): void {
    this.calls[operation].push(detail);
    const failure = this.failures[operation].shift();
    if (failure) throw failure;
  }

  private upload(id: string | number): FakeUpload {
    const upload = this.uploads.get(String(id));
    if (!upload) throw new TesselApiError('not_found', 404);
    return upload;
  }

  private url(id: string | number, part: number): string {
    return `https://storage.test/${id}/${part}?v=${++this.serial}`;
  }
}

function abortError(): DOMException {
  return new DOMException('The part was stopped', 'AbortError');
}

function concat(pieces: Uint8Array[]): Uint8Array {
  const whole = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    whole.set(piece, at);
    at += piece.length;
  }
  return whole;
}
