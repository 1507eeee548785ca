/** Drops handled in one go: a few milliseconds of work even on a slow machine. */
export const SLICE_SIZE = 10_000;

// A message comes back as a task of its own, without the delay nested timers pick up.
/** Lets the page handle input and paint before going on. */
export function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/**
 * Calls `step` over `length` items a slice of `size` at a time, with a task between slices;
 * after each pause, `stop` may end the walk, which then answers false.
 */
export async function inSlices(
  length: number,
  step: (from: number, to: number) => void,
  stop: () => boolean = () => false,
  size = SLICE_SIZE,
): Promise<boolean> {
  for (let from = 0; from < length; from += size) {
    if (from > 0) {
      await nextTask();
      if (stop()) return false;
    }
    step(from, Math.min(length, from + size));
  }
  return true;
}
