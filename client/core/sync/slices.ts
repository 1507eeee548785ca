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
 * How long (ms) at most to wait for the frames: a page that is not shown gets none, and an engine
 * with nothing new to draw may take a while to start drawing again.
 */
const FRAME_WAIT_MS = 50;

/**
 * Lets the page draw what it has before going on: two frames, as a render that yields (rows
 * drawn from a deferred list) may come in the first.
 */
export function afterPaint(): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, FRAME_WAIT_MS);
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        clearTimeout(timer);
        // A frame's callbacks run before its painting: go on in the task after it.
        void nextTask().then(resolve);
      }),
    );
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
