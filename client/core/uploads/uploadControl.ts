import type { Clock, Connectivity } from './environment';
import { cancelledFailure } from './uploadFailure';

export type UploadState = 'running' | 'paused' | 'done' | 'failed' | 'cancelled';

/** Thrown by a step whose storage PUT a pause stopped: it is sent again once the pause is lifted. */
export class Interrupted extends Error {
  override readonly name = 'Interrupted';
}

type Waker = (reason: Error) => void;

/**
 * The state of one upload and every wait in it. Each wait wakes when the upload stops (a
 * cancellation, or a failure that ends the other workers), so nothing outlives the upload.
 */
export class UploadControl {
  private current: UploadState = 'running';
  private gate: { opened: Promise<void>; open: () => void } | null = null;
  private puts = new AbortController();
  private stopReason: Error | null = null;
  private readonly wakers = new Set<Waker>();

  constructor(
    private readonly clock: Clock,
    private readonly connectivity: Connectivity,
    private readonly onChange: () => void,
  ) {}

  get state(): UploadState {
    return this.current;
  }

  get cancelled(): boolean {
    return this.current === 'cancelled';
  }

  /** Storage PUTs started now stop when this fires: on a pause, a cancellation or a failure. */
  get putSignal(): AbortSignal {
    return this.puts.signal;
  }

  pause(): void {
    if (this.current !== 'running' || this.stopReason) return;
    this.current = 'paused';
    let open = () => {};
    const opened = new Promise<void>((resolve) => (open = resolve));
    this.gate = { opened, open };
    this.puts.abort();
    this.onChange();
  }

  resume(): void {
    if (this.current !== 'paused') return;
    this.current = 'running';
    this.puts = new AbortController();
    this.openGate();
    this.onChange();
  }

  cancel(): void {
    if (this.current !== 'running' && this.current !== 'paused') return;
    this.current = 'cancelled';
    this.stop(cancelledFailure());
    this.onChange();
  }

  /** Ends every wait and PUT with `reason`; the first reason holds. */
  stop(reason: Error): void {
    if (this.stopReason) return;
    this.stopReason = reason;
    this.puts.abort();
    this.openGate();
    for (const wake of [...this.wakers]) wake(reason);
  }

  finish(state: 'done' | 'failed'): void {
    if (this.current === 'cancelled') return;
    this.current = state;
    this.onChange();
  }

  throwIfStopped(): void {
    if (this.stopReason) throw this.stopReason;
  }

  /** What a step whose PUT was stopped throws: the reason the upload stopped, or a pause. */
  interruption(): Error {
    return this.stopReason ?? new Interrupted();
  }

  /** Resolves once no pause holds the upload. */
  async passGate(): Promise<void> {
    this.throwIfStopped();
    if (this.gate) await this.until(this.gate.opened);
    this.throwIfStopped();
  }

  /** `promise`, or the reason the upload stopped, whichever comes first. */
  until<T>(promise: Promise<T>): Promise<T> {
    return this.wait((resolve, reject) => {
      promise.then(resolve, reject);
      return () => {};
    });
  }

  sleep(ms: number): Promise<void> {
    return this.wait((resolve) => {
      const handle = this.clock.setTimeout(resolve, ms);
      return () => this.clock.clearTimeout(handle);
    });
  }

  /** Resolves on the platform's "online" event (at once when the device is online already). */
  untilOnline(): Promise<void> {
    return this.wait((resolve) => {
      if (this.connectivity.online()) {
        resolve();
        return () => {};
      }
      return this.connectivity.onOnline(resolve);
    });
  }

  /** A wait that `start` sets up and whose returned cleanup runs however it ends. */
  private wait<T>(start: (resolve: (value: T) => void, reject: Waker) => () => void): Promise<T> {
    if (this.stopReason) return Promise.reject(this.stopReason);
    return new Promise<T>((resolve, reject) => {
      let cleanup: (() => void) | null = null;
      let settled = false;
      const end = () => {
        settled = true;
        this.wakers.delete(waker);
        cleanup?.();
      };
      const waker: Waker = (reason) => {
        end();
        reject(reason);
      };
      this.wakers.add(waker);
      const stopWaiting = start((value) => {
        end();
        resolve(value);
      }, waker);
      // A wait that ended while it was being set up cleans up at once.
      if (settled) stopWaiting();
      else cleanup = stopWaiting;
    });
  }

  private openGate(): void {
    this.gate?.open();
    this.gate = null;
  }
}
