import type { Clock } from './environment';

export interface UploadProgress {
  /** Bytes confirmed plus bytes in flight. */
  loaded: number;
  total: number;
  bytesPerSecond: number | null;
  secondsLeft: number | null;
  /** At least one wait before a retry is under way. */
  retrying: boolean;
}

const SPEED_WINDOW_MS = 10_000;
const SPEED_MIN_SPAN_MS = 1_000;

interface Sample {
  at: number;
  bytes: number;
}

/**
 * Counts an upload's bytes and reports each change. Bytes in flight count per part, capped at the
 * part's size, and are taken back when the part fails or stops, so the count never runs ahead of
 * what storage will hold.
 */
export class ProgressMeter {
  private confirmed = 0;
  private readonly inFlight = new Map<number, number>();
  private inFlightTotal = 0;
  private retryWaits = 0;
  private samples: Sample[] = [];
  private phaseStart = 0;

  constructor(
    private readonly total: number,
    private readonly clock: Clock,
    private readonly report: (progress: UploadProgress) => void,
  ) {}

  /** The sending starts (anew after a resume): speed counts from the bytes loaded now. */
  startSending(confirmed: number): void {
    this.confirmed = confirmed;
    this.phaseStart = this.loaded();
    this.samples = [];
    this.changed();
  }

  sending(part: number, sent: number, partSize: number): void {
    this.setInFlight(part, Math.min(Math.max(sent, 0), partSize));
    this.changed();
  }

  /** The part did not arrive: its bytes in flight no longer count. */
  takeBack(part: number): void {
    if (!this.inFlight.has(part)) return;
    this.setInFlight(part, 0);
    this.changed();
  }

  confirm(part: number, partSize: number): void {
    this.setInFlight(part, 0);
    this.confirmed += partSize;
    this.changed();
  }

  /** Nothing needs sending: the service holds the file already. */
  all(): void {
    this.startSending(this.total);
  }

  async waitingToRetry(wait: () => Promise<void>): Promise<void> {
    this.retryWaits += 1;
    this.changed();
    try {
      await wait();
    } finally {
      this.retryWaits -= 1;
      this.changed();
    }
  }

  get confirmedBytes(): number {
    return this.confirmed;
  }

  private setInFlight(part: number, bytes: number): void {
    this.inFlightTotal += bytes - (this.inFlight.get(part) ?? 0);
    if (bytes > 0) this.inFlight.set(part, bytes);
    else this.inFlight.delete(part);
  }

  private loaded(): number {
    return Math.min(this.total, this.confirmed + this.inFlightTotal);
  }

  private changed(): void {
    const now = this.clock.now();
    const loaded = this.loaded();
    const gained = loaded - this.phaseStart;
    this.samples.push({ at: now, bytes: gained });
    const from = this.samples.findIndex((sample) => sample.at >= now - SPEED_WINDOW_MS);
    if (from > 0) this.samples = this.samples.slice(from);
    const oldest = this.samples[0];
    let bytesPerSecond: number | null = null;
    if (oldest && now - oldest.at >= SPEED_MIN_SPAN_MS) {
      const speed = ((gained - oldest.bytes) * 1000) / (now - oldest.at);
      if (speed > 0) bytesPerSecond = speed;
    }
    this.report({
      loaded,
      total: this.total,
      bytesPerSecond,
      secondsLeft:
        bytesPerSecond === null ? null : Math.ceil((this.total - loaded) / bytesPerSecond),
      retrying: this.retryWaits > 0,
    });
  }
}
