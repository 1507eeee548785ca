import { describe, expect, it } from 'vitest';
import { ProgressMeter, type UploadProgress } from './progressMeter';
import { backoffDelay } from './retries';
import { ManualClock } from './testing/manualClock';

function meter(total: number) {
  const clock = new ManualClock();
  const reports: UploadProgress[] = [];
  const progress = new ProgressMeter(total, clock, (report) => reports.push(report));
  return { clock, progress, last: () => reports.at(-1) };
}

describe('progress', () => {
  it('estimates speed over the last 10 seconds once a second has passed', () => {
    const { clock, progress, last } = meter(1_000);
    progress.startSending(0);
    progress.sending(1, 100, 500);
    clock.jump(500);
    progress.sending(1, 200, 500);
    expect(last()).toMatchObject({ loaded: 200, bytesPerSecond: null, secondsLeft: null });
    clock.jump(500);
    progress.sending(1, 300, 500);
    expect(last()).toMatchObject({ loaded: 300, bytesPerSecond: 300, secondsLeft: 3 });
    clock.jump(10_001);
    progress.confirm(1, 500);
    // Every earlier sample is older than the window, so nothing is known until more arrives.
    expect(last()).toMatchObject({ loaded: 500, bytesPerSecond: null });
  });

  it('caps bytes in flight at the part, takes them back on failure and never passes the total', () => {
    const { progress, last } = meter(700);
    progress.startSending(200);
    progress.sending(2, 900, 500);
    expect(last()?.loaded).toBe(700);
    progress.sending(3, 100, 100);
    expect(last()?.loaded).toBe(700);
    progress.takeBack(2);
    expect(last()?.loaded).toBe(300);
  });

  it('counts speed from where a resumed upload starts, and a loss is no speed', () => {
    const { clock, progress, last } = meter(1_000);
    progress.startSending(600);
    clock.jump(2_000);
    progress.sending(7, 200, 200);
    expect(last()).toMatchObject({ loaded: 800, bytesPerSecond: 100, secondsLeft: 2 });
    clock.jump(1_000);
    progress.takeBack(7);
    expect(last()).toMatchObject({ loaded: 600, bytesPerSecond: null, secondsLeft: null });
  });
});

describe('backoff', () => {
  it.each([
    [1, 0, 500],
    [2, 0.5, 2_000],
    [5, 0.999, 16_000 * 1.499],
    [6, 0, 15_000],
    [9, 0.5, 30_000],
  ])('before the attempt after attempt %i with random %f waits %f ms', (attempt, random, ms) => {
    expect(backoffDelay(attempt, random)).toBeCloseTo(ms);
  });
});
