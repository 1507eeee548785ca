import type { Clock, Connectivity } from '../environment';

/** Lets the macrotasks queued so far run, and every promise they settle. */
export async function flush(rounds = 5): Promise<void> {
  for (let round = 0; round < rounds; round += 1) {
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
}

/** A clock that moves only when the test moves it. */
export class ManualClock implements Clock {
  /** Every wait asked for, in order. */
  readonly waits: number[] = [];
  private time = Date.parse('2025-03-01T12:00:00.000Z');
  private serial = 0;
  private readonly timers = new Map<number, { at: number; run: () => void }>();

  now(): number {
    return this.time;
  }

  setTimeout(run: () => void, ms: number): number {
    this.waits.push(ms);
    this.serial += 1;
    this.timers.set(this.serial, { at: this.time + ms, run });
    return this.serial;
  }

  clearTimeout(handle: unknown): void {
    this.timers.delete(handle as number);
  }

  get pending(): number {
    return this.timers.size;
  }

  /** Moves the time on without running any timer: time a step took. */
  jump(ms: number): void {
    this.time += ms;
  }

  /** Moves the time on, running each timer that falls due on the way. */
  async advance(ms: number): Promise<void> {
    const end = this.time + ms;
    for (let next = this.nextDue(end); next; next = this.nextDue(end)) {
      this.time = next.at;
      this.timers.delete(next.id);
      next.run();
      await flush();
    }
    this.time = end;
    await flush();
  }

  /** Runs timers one by one until `done` holds, or until nothing is left to run. */
  async runUntil(done: () => boolean, limit = 1_000): Promise<void> {
    for (let step = 0, idle = 0; step < limit && idle < 10 && !done(); step += 1) {
      await flush();
      const next = this.nextDue(Infinity);
      if (next) await this.advance(next.at - this.time);
      idle = next ? 0 : idle + 1;
    }
  }

  private nextDue(end: number) {
    let due: { id: number; at: number; run: () => void } | null = null;
    for (const [id, timer] of this.timers) {
      if (timer.at <= end && (!due || timer.at < due.at)) due = { id, ...timer };
    }
    return due;
  }
}

/** The device's connection, switched by the test. */
export class ManualConnectivity implements Connectivity {
  private isOnline = true;
  private readonly listeners = new Set<() => void>();

  online(): boolean {
    return this.isOnline;
  }

  onOnline(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  get listening(): number {
    return this.listeners.size;
  }

  set(online: boolean): void {
    this.isOnline = online;
    if (online) for (const listener of [...this.listeners]) listener();
  }
}
