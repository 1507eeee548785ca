import type { FilesClient } from '../api/filesClient';
import type { UploadEnvironment } from './environment';
import type { ProgressMeter } from './progressMeter';
import { withRetries } from './retries';
import type { UploadControl } from './uploadControl';
import { isRetryable } from './uploadFailure';

/** The service operations an upload uses. */
export type UploadService = Pick<
  FilesClient,
  'beginUpload' | 'uploadPartUrls' | 'uploadStatus' | 'completeUpload' | 'abortUpload'
>;

export interface UploadSettings {
  /** Parts sent at once; at least 1. */
  workers: number;
  /** Part addresses asked for per request; 1 to 100. */
  partUrlBatch: number;
  /** Tries of each step; at least 1. */
  attempts: number;
}

export const DEFAULT_UPLOAD_SETTINGS: UploadSettings = {
  workers: 3,
  partUrlBatch: 16,
  attempts: 6,
};

export function boundSettings(settings: Partial<UploadSettings>): UploadSettings {
  const { workers, partUrlBatch, attempts } = { ...DEFAULT_UPLOAD_SETTINGS, ...settings };
  const whole = (value: number, min: number, max = Infinity) =>
    Math.min(max, Math.max(min, Math.floor(value)));
  return {
    workers: whole(workers, 1),
    partUrlBatch: whole(partUrlBatch, 1, 100),
    attempts: whole(attempts, 1),
  };
}

/** What every step of one upload shares: the service, the platform, its control and its count. */
export class UploadSteps {
  constructor(
    readonly service: UploadService,
    readonly environment: UploadEnvironment,
    readonly control: UploadControl,
    readonly meter: ProgressMeter,
    readonly settings: UploadSettings,
  ) {}

  /** A service call that ends at once when the upload stops, whatever the request does. */
  call<T>(request: () => Promise<T>): Promise<T> {
    return this.control.until(request());
  }

  /** A step tried again on the failures `retryable` accepts (by default, the retryable ones). */
  retry<T>(
    step: () => Promise<T>,
    retryable: (error: unknown) => boolean = isRetryable,
  ): Promise<T> {
    const { control, meter, environment, settings } = this;
    return withRetries(
      {
        control,
        random: () => environment.random(),
        online: () => environment.connectivity.online(),
        attempts: settings.attempts,
        waitingToRetry: (wait) => meter.waitingToRetry(wait),
      },
      step,
      retryable,
    );
  }

  /** A service call with retries. */
  retryCall<T>(
    request: () => Promise<T>,
    retryable: (error: unknown) => boolean = isRetryable,
  ): Promise<T> {
    return this.retry(() => this.call(request), retryable);
  }
}
