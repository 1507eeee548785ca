import { createHash } from 'node:crypto';
import type { Drop } from '../../model/drop';
import { createUploadEngine, type UploadControls, type UploadOptions } from '../uploadEngine';
import type { UploadProgress } from '../progressMeter';
import type { UploadState } from '../uploadControl';
import type { UploadSettings } from '../uploadSteps';
import { FakeStorageService } from './fakeStorageService';
import { ManualClock, ManualConnectivity } from './manualClock';

export const SCOPE = 'ws-1';

async function nodeSha256(data: ArrayBuffer): Promise<ArrayBuffer> {
  const digest = createHash('sha256').update(new Uint8Array(data)).digest();
  return digest.buffer.slice(digest.byteOffset, digest.byteOffset + digest.length) as ArrayBuffer;
}

/** Bytes that differ from file to file by `variant`, so two files can share name, size and time. */
export function bytesOf(size: number, variant = 0): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(size);
  for (let index = 0; index < size; index += 1) bytes[index] = (index * 31 + variant) & 255;
  return bytes;
}

export function fileOf(size: number, variant = 0, name = 'report.pdf'): File {
  return new File([bytesOf(size, variant)], name, {
    type: 'application/pdf',
    lastModified: 1_700_000_000_000,
  });
}

export interface StartedUpload {
  result: Promise<Drop>;
  /** Filled in once the run settles. */
  outcome: { settled: boolean; drop?: Drop; error?: unknown };
  progress: UploadProgress[];
  states: UploadState[];
  controls: UploadControls;
  cancel(): void;
}

/** The engine over an in-memory service and storage, a hand-moved clock and a switchable network. */
export function uploadHarness(settings: Partial<UploadSettings> = {}) {
  const fake = new FakeStorageService();
  const clock = new ManualClock();
  const connectivity = new ManualConnectivity();
  const engine = createUploadEngine(fake.service, {
    environment: { clock, connectivity, random: () => 0.25, put: fake.put, sha256: nodeSha256 },
    settings,
  });
  const start = (file: File, options: UploadOptions = {}): StartedUpload => {
    const controller = new AbortController();
    const started: Partial<StartedUpload> & Pick<StartedUpload, 'progress' | 'states'> = {
      progress: [],
      states: [],
      outcome: { settled: false },
      cancel: () => controller.abort(),
    };
    const result = engine.run(file, {
      signal: controller.signal,
      resumeScope: SCOPE,
      onProgress: (progress) => started.progress.push(progress),
      onState: (state) => started.states.push(state),
      onControl: (controls) => (started.controls = controls),
      ...options,
    });
    const outcome = started.outcome as StartedUpload['outcome'];
    result.then(
      (drop) => Object.assign(outcome, { settled: true, drop }),
      (error: unknown) => Object.assign(outcome, { settled: true, error }),
    );
    return { ...(started as StartedUpload), result };
  };
  /** Starts an upload and runs the clock until it ends. */
  const finish = async (file: File, options: UploadOptions = {}) => {
    const started = start(file, options);
    await clock.runUntil(() => started.outcome.settled);
    return started;
  };
  return { fake, clock, connectivity, engine, start, finish };
}
