import type { PartUrl } from '../model/uploadRequests';
import { UploadFailure } from './uploadFailure';

/** How long the client uses a part's storage address. */
export const PART_URL_LIFE_MS = 2_700_000;

/**
 * Storage addresses of the parts, asked for in batches and kept for their life. One request runs
 * at a time: a worker that needs an address meanwhile waits for it, and the next request covers
 * the part that asks first, then the parts the other workers hold, then the queued ones.
 */
export class PartUrls {
  private readonly cache = new Map<number, { url: string; at: number }>();
  private request: Promise<void> | null = null;

  constructor(
    private readonly ask: (partNumbers: number[]) => Promise<PartUrl[]>,
    private readonly now: () => number,
    /** The parts the workers hold, then the queued ones, in the order they will be sent. */
    private readonly pending: () => Iterable<number>,
    private readonly batchSize: number,
  ) {}

  async urlFor(part: number): Promise<string> {
    for (;;) {
      const cached = this.fresh(part);
      if (cached !== null) return cached;
      if (this.request) {
        // Another worker's request: whatever it brings is looked at again, a failure is its own.
        await this.request.catch(() => undefined);
        continue;
      }
      await this.fetch(part);
      const url = this.fresh(part);
      if (url === null) throw new UploadFailure('invalid_body');
      return url;
    }
  }

  /** Storage refused the address: the next turn of this part asks for a new one. */
  forget(part: number): void {
    this.cache.delete(part);
  }

  private fresh(part: number): string | null {
    const entry = this.cache.get(part);
    return entry && this.now() - entry.at < PART_URL_LIFE_MS ? entry.url : null;
  }

  private fetch(part: number): Promise<void> {
    const wanted = new Set<number>();
    for (const number of [part, ...this.pending()]) {
      if (wanted.size === this.batchSize) break;
      if (this.fresh(number) === null) wanted.add(number);
    }
    const partNumbers = [...wanted];
    // An address counts from the moment it was asked for, never from when the answer came.
    const at = this.now();
    this.request = this.ask(partNumbers)
      .then((answer) => {
        for (const { partNumber, url } of answer) {
          if (wanted.has(partNumber)) this.cache.set(partNumber, { url, at });
        }
      })
      .finally(() => {
        this.request = null;
      });
    return this.request;
  }
}
