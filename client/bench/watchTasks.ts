/**
 * Watches the page's thread: answers a stop function that gives the longest task (ms) that ran
 * meanwhile. Where the engine reports long tasks (Chromium), that is its figure; elsewhere
 * (WebKitGTK) it is the longest gap between two turns of the page's own task loop, which is at
 * least as long as any task that ran between them.
 */
export function watchTasks(): () => number {
  let longest = 0;
  if (PerformanceObserver.supportedEntryTypes.includes('longtask')) {
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
    });
    observer.observe({ type: 'longtask' });
    return () => {
      for (const entry of observer.takeRecords()) longest = Math.max(longest, entry.duration);
      observer.disconnect();
      return longest;
    };
  }
  let last = performance.now();
  let watching = true;
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (watching) channel.port2.postMessage(null);
  };
  channel.port2.postMessage(null);
  return () => {
    watching = false;
    channel.port1.close();
    return longest;
  };
}
