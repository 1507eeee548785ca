import { afterEach, describe, expect, it, vi } from 'vitest';
import { registerBeforeClose, runBeforeCloseTasks } from './beforeClose';

afterEach(() => vi.useRealTimers());

describe('before-close tasks', () => {
  it('closes at once with nothing registered', async () => {
    await expect(runBeforeCloseTasks()).resolves.toBeUndefined();
  });

  it('gives up on a task that never settles after 1.5 s, and runs the others', async () => {
    vi.useFakeTimers();
    const flushed = vi.fn();
    const stopHanging = registerBeforeClose(() => new Promise(() => undefined));
    const stopFlush = registerBeforeClose(async () => flushed());
    const stopFailing = registerBeforeClose(() => Promise.reject(new Error('disk full')));
    let closed = false;
    const closing = runBeforeCloseTasks().then(() => (closed = true));
    await vi.advanceTimersByTimeAsync(1499);
    expect(closed).toBe(false);
    expect(flushed).toHaveBeenCalledOnce();
    await vi.advanceTimersByTimeAsync(1);
    await closing;
    expect(closed).toBe(true);
    [stopHanging, stopFlush, stopFailing].forEach((stop) => stop());
  });

  it('settles as soon as every task has', async () => {
    vi.useFakeTimers();
    const stop = registerBeforeClose(async () => undefined);
    let closed = false;
    const closing = runBeforeCloseTasks().then(() => (closed = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(closed).toBe(true);
    await closing;
    stop();
  });
});
