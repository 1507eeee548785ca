import { digestOf, type Sha256 } from './fileBytes';
import { PartUrls } from './partUrls';
import { partLength, readPartUrls, type PartLayout } from './uploadAnswers';
import { isRefusedAddress, isRetryable, UploadFailure } from './uploadFailure';
import type { UploadSteps } from './uploadSteps';

export interface PartsJob {
  file: Blob;
  uploadId: string;
  layout: PartLayout;
  /** Digests each part for the resume record; null when no record is kept. */
  sha256: Sha256 | null;
  /** The `etag` of every part storage holds; parts found here are not sent. */
  etags: Map<number, string>;
  /** A part arrived, with its digest when parts are digested. */
  onConfirmed(part: number, digest: string | null): void;
}

/** A part is tried again on retryable failures, and when storage refused its address. */
const partRetryable = (error: unknown) => isRetryable(error) || isRefusedAddress(error);

/** Sends the parts storage does not hold yet, with the upload's workers; the first failure ends all. */
export async function sendParts(steps: UploadSteps, job: PartsJob): Promise<void> {
  const { control, service, environment, settings } = steps;
  const queue: number[] = [];
  for (let part = 1; part <= job.layout.parts; part += 1) {
    if (!job.etags.has(part)) queue.push(part);
  }
  const inHand = new Set<number>();
  const urls = new PartUrls(
    async (partNumbers) =>
      readPartUrls(
        await steps.retryCall(() => service.uploadPartUrls(job.uploadId, { partNumbers })),
      ),
    () => environment.clock.now(),
    () => [...inHand, ...queue],
    settings.partUrlBatch,
  );
  const worker = async () => {
    for (let part = queue.shift(); part !== undefined; part = queue.shift()) {
      inHand.add(part);
      await sendPart(steps, job, urls, part);
      inHand.delete(part);
    }
  };
  const workers = Array.from({ length: Math.min(settings.workers, queue.length) }, () =>
    worker().catch((error: unknown) => control.stop(error as Error)),
  );
  await Promise.all(workers);
  control.throwIfStopped();
}

async function sendPart(steps: UploadSteps, job: PartsJob, urls: PartUrls, part: number) {
  const { control, meter, environment } = steps;
  const length = partLength(job.layout, part);
  await steps.retry(async () => {
    const url = await urls.urlFor(part);
    const start = (part - 1) * job.layout.partSize;
    const body = job.file.slice(start, start + length);
    if (body.size !== length) throw new UploadFailure('file_unreadable');
    const digest =
      job.sha256 && (await control.until(digestOf(job.file, start, length, job.sha256)));
    const signal = control.putSignal;
    let etag: string | null;
    try {
      etag = await environment.put({
        url,
        headers: {},
        body,
        signal,
        onProgress: (sent) => meter.sending(part, sent, length),
      });
    } catch (error) {
      meter.takeBack(part);
      if (signal.aborted) throw control.interruption();
      if (isRefusedAddress(error)) urls.forget(part);
      throw error;
    }
    if (!etag) {
      meter.takeBack(part);
      throw new UploadFailure('missing_etag');
    }
    job.etags.set(part, etag);
    meter.confirm(part, length);
    job.onConfirmed(part, digest);
  }, partRetryable);
}
