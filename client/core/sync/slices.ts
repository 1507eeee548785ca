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
