import type { Drop } from '../model/drop';
import type { UploadDropFields } from '../model/uploadRequests';
import { browserEnvironment, type UploadEnvironment } from './environment';
import { digestOf, fileSha256, type Sha256 } from './fileBytes';
import { ProgressMeter, type UploadProgress } from './progressMeter';
import { localResumeStore, resumeKey, type ResumeRecord, type ResumeStore } from './resumeStore';
import { sendParts } from './sendParts';
import {
  continuable,
  partLength,
  readUploadStart,
  readUploadStatus,
  type PartLayout,
  type UploadStatus,
} from './uploadAnswers';
import { UploadControl, type UploadState } from './uploadControl';
import {
  cancelledFailure,
  hasCode,
  isRetryable,
  reportedError,
  UploadFailure,
} from './uploadFailure';
import { boundSettings, UploadSteps, type UploadService, type UploadSettings } from './uploadSteps';

export interface UploadControls {
  pause(): void;
  resume(): void;
}

export interface UploadOptions {
  /** Aborting it cancels the upload. */
  signal?: AbortSignal;
  onProgress?: (progress: UploadProgress) => void;
  onControl?: (controls: UploadControls) => void;
  onState?: (state: UploadState) => void;
  /** The drop whose file this upload replaces. */
  dropId?: string;
  /** The active workspace's id: with it an unfinished multipart upload can be continued later. */
  resumeScope?: string;
  /** The drop fields sent when the upload completes, asked for at that moment. */
  fields?: () => UploadDropFields | Promise<UploadDropFields>;
}

export interface UploadEngineOptions {
  environment?: Partial<UploadEnvironment>;
  settings?: Partial<UploadSettings>;
  /** Where resume records live; by default the web view's local storage. */
  resumeStore?: (now: () => number) => ResumeStore;
}

/** A multipart upload under way: what the service holds of it and what the record keeps. */
interface Multipart {
  uploadId: string;
  layout: PartLayout;
  expiresAt: string;
  etags: Map<number, string>;
  digests: Record<string, string>;
}

/** The engine that moves one file's bytes to storage and turns them into a drop. */
export function createUploadEngine(service: UploadService, options: UploadEngineOptions = {}) {
  const environment = { ...browserEnvironment(), ...options.environment };
  const settings = boundSettings(options.settings ?? {});
  const openStore = options.resumeStore ?? localResumeStore;
  return {
    run: (file: File, runOptions: UploadOptions = {}): Promise<Drop> =>
      runUpload({ service, environment, settings, openStore, file, options: runOptions }),
  };
}

export type UploadEngine = ReturnType<typeof createUploadEngine>;

interface RunInput {
  service: UploadService;
  environment: UploadEnvironment;
  settings: UploadSettings;
  openStore: (now: () => number) => ResumeStore;
  file: File;
  options: UploadOptions;
}

async function runUpload(input: RunInput): Promise<Drop> {
  const { service, environment, settings, file, options } = input;
  const control = new UploadControl(environment.clock, environment.connectivity, () =>
    options.onState?.(control.state),
  );
  const meter = new ProgressMeter(file.size, environment.clock, (progress) =>
    options.onProgress?.(progress),
  );
  const steps = new UploadSteps(service, environment, control, meter, settings);
  const scope = scopeOf(options);
  // Records are kept only where a later file's parts can be checked against their digests.
  const sha256 = scope === null ? null : environment.sha256;
  const store = sha256 ? input.openStore(() => environment.clock.now()) : null;
  const resumable: Resumable = {
    key: scope === null ? '' : resumeKey(scope, file),
    store,
    sha256,
    uploadId: null,
    kept: false,
  };

  const cancel = () => control.cancel();
  options.signal?.addEventListener('abort', cancel);
  if (options.signal?.aborted) cancel();
  options.onControl?.({ pause: () => control.pause(), resume: () => control.resume() });
  try {
    const drop = await transfer(steps, file, options, resumable);
    store?.remove(resumable.key);
    control.finish('done');
    return drop;
  } catch (error) {
    const cancelled = control.cancelled;
    control.stop(error instanceof Error ? error : new UploadFailure('internal', 0, error));
    if (cancelled || !resumable.kept || !store || !isRetryable(error)) {
      store?.remove(resumable.key);
      if (resumable.uploadId !== null) abortQuietly(service, resumable.uploadId);
    }
    control.finish('failed');
    throw cancelled ? cancelledFailure() : reportedError(error);
  } finally {
    options.signal?.removeEventListener('abort', cancel);
  }
}

/** What a failure leaves behind for a later run of the same file. */
interface Resumable {
  key: string;
  store: ResumeStore | null;
  /** The digest parts are checked with; null when no record is kept. */
  sha256: Sha256 | null;
  /** The service's upload this run owns. */
  uploadId: string | null;
  /** A retryable failure keeps the upload and its record: a multipart upload is under way. */
  kept: boolean;
}

async function transfer(
  steps: UploadSteps,
  file: File,
  options: UploadOptions,
  resumable: Resumable,
): Promise<Drop> {
  const { control, meter, environment } = steps;
  const { store, key, sha256 } = resumable;
  const hash = await control.until(fileSha256(file, environment.sha256));
  const record = store?.get(key);
  let multipart: Multipart | null = null;
  if (record && sha256) {
    resumable.uploadId = record.uploadId;
    resumable.kept = true;
    multipart = await continueRecorded(steps, file, record, hash, sha256);
  }
  if (!multipart) {
    resumable.uploadId = null;
    resumable.kept = false;
    store?.remove(key);
    const start = await begin(steps, file, hash, options.dropId);
    resumable.uploadId = start.uploadId;
    if (start.duplicate) {
      meter.all();
      return completeWhole(steps, start.uploadId, options);
    }
    if (start.method === 'put') {
      await putWhole(steps, file, start.url, start.headers);
      return completeWhole(steps, start.uploadId, options);
    }
    const { partSize, parts, expiresAt } = start;
    const layout = { size: file.size, partSize, parts };
    multipart = { uploadId: start.uploadId, layout, expiresAt, etags: new Map(), digests: {} };
  }
  resumable.kept = true;
  const running = multipart;
  return sendMultipart(steps, file, running, options, sha256, (loaded) =>
    store?.save(recordOf(running, key, file, hash, loaded, environment.clock.now())),
  );
}

function scopeOf(options: UploadOptions): string | null {
  const { resumeScope, dropId } = options;
  if (resumeScope === undefined) return null;
  return dropId === undefined ? resumeScope : `${resumeScope}:${dropId}`;
}

function abortQuietly(service: UploadService, uploadId: string): void {
  service.abortUpload(uploadId).catch(() => undefined);
}

function recordOf(
  multipart: Multipart,
  key: string,
  file: File,
  sha256: string | null,
  loaded: number,
  savedAt: number,
): ResumeRecord {
  const { uploadId, expiresAt, digests } = multipart;
  return {
    key,
    uploadId,
    name: file.name,
    size: file.size,
    loaded,
    savedAt,
    sha256,
    expiresAt,
    parts: digests,
  };
}

/**
 * The recorded upload, if the service still has it for this very file: the parts it holds count
 * as sent when their size is right and this file's bytes match what was sent. Any sign of another
 * file gives the old upload up, so no part of it is ever joined to this one.
 */
async function continueRecorded(
  steps: UploadSteps,
  file: File,
  record: ResumeRecord,
  hash: string | null,
  sha256: Sha256,
): Promise<Multipart | null> {
  const { service, control } = steps;
  const giveUp = () => {
    abortQuietly(service, record.uploadId);
    return null;
  };
  if (record.size !== file.size) return null;
  if (record.sha256 !== null && hash !== null && record.sha256 !== hash) return giveUp();
  let status: UploadStatus;
  try {
    status = readUploadStatus(await steps.retryCall(() => service.uploadStatus(record.uploadId)));
  } catch (error) {
    control.throwIfStopped();
    // A retryable failure keeps the record for the next run; any other makes it useless.
    if (isRetryable(error)) throw error;
    return null;
  }
  if (!continuable(status, file.size)) return giveUp();
  const layout = { size: file.size, partSize: status.partSize, parts: status.parts };
  const etags = new Map<number, string>();
  const digests: Record<string, string> = {};
  for (const { partNumber, size, etag } of status.done) {
    const recorded = record.parts[partNumber];
    if (partNumber < 1 || partNumber > layout.parts || recorded === undefined) continue;
    const length = partLength(layout, partNumber);
    if (size !== length || !etag) continue;
    const start = (partNumber - 1) * layout.partSize;
    if ((await control.until(digestOf(file, start, length, sha256))) !== recorded) return giveUp();
    etags.set(partNumber, etag);
    digests[partNumber] = recorded;
  }
  return { uploadId: record.uploadId, layout, expiresAt: status.expiresAt, etags, digests };
}

async function begin(steps: UploadSteps, file: File, hash: string | null, dropId?: string) {
  const { service, control } = steps;
  const body = {
    name: file.name,
    size: file.size,
    mime: file.type,
    ...(hash === null ? {} : { sha256: hash }),
    ...(dropId === undefined ? {} : { dropId }),
  };
  const answer = await steps.retryCall(
    () => {
      const request = service.beginUpload(body);
      // An answer that arrives after the upload stopped names an upload nobody will finish.
      request.then(
        (late) => {
          const id = (late as { uploadId?: unknown } | null | undefined)?.uploadId;
          if (control.state === 'cancelled' && typeof id === 'string') abortQuietly(service, id);
        },
        () => undefined,
      );
      return request;
    },
    (error) => isRetryable(error) && !hasCode(error, 'rate_limited'),
  );
  return readUploadStart(answer, file.size);
}

/** One PUT of the whole file; a pause stops it and it starts again from the beginning. */
async function putWhole(
  steps: UploadSteps,
  file: File,
  url: string,
  headers: Record<string, string>,
): Promise<void> {
  const { control, meter, environment } = steps;
  meter.startSending(0);
  await steps.retry(async () => {
    const signal = control.putSignal;
    try {
      await environment.put({
        url,
        headers,
        body: file,
        signal,
        onProgress: (sent) => meter.sending(1, sent, file.size),
      });
    } catch (error) {
      meter.takeBack(1);
      if (signal.aborted) throw control.interruption();
      throw error;
    }
    meter.confirm(1, file.size);
  });
}

async function fieldsOf(steps: UploadSteps, options: UploadOptions): Promise<UploadDropFields> {
  return steps.control.until(Promise.resolve(options.fields?.() ?? {}));
}

function dropOf(answer: { drop?: Drop } | null | undefined): Drop {
  if (!answer?.drop) throw new UploadFailure('invalid_body');
  return answer.drop;
}

/** Completes an upload that sent no parts: a duplicate, or a single PUT. */
async function completeWhole(steps: UploadSteps, uploadId: string, options: UploadOptions) {
  const fields = await fieldsOf(steps, options);
  return dropOf(await steps.retryCall(() => steps.service.completeUpload(uploadId, fields)));
}

async function sendMultipart(
  steps: UploadSteps,
  file: File,
  multipart: Multipart,
  options: UploadOptions,
  sha256: Sha256 | null,
  save: (loaded: number) => void,
): Promise<Drop> {
  const { control, meter, service } = steps;
  const { uploadId, layout, etags, digests } = multipart;
  let confirmed = 0;
  for (const part of etags.keys()) confirmed += partLength(layout, part);
  save(confirmed);
  meter.startSending(confirmed);
  await sendParts(steps, {
    file,
    uploadId,
    layout,
    sha256,
    etags,
    onConfirmed: (part, digest) => {
      if (digest !== null) digests[part] = digest;
      save(meter.confirmedBytes);
    },
  });
  await control.passGate();
  const fields = await fieldsOf(steps, options);
  const parts = [...etags.entries()]
    .sort(([a], [b]) => a - b)
    .map(([partNumber, etag]) => ({ partNumber, etag }));
  // Completing a multipart upload is not repeated: a lost answer may have completed it already.
  return dropOf(await steps.call(() => service.completeUpload(uploadId, { ...fields, parts })));
}
