/**
 * window.tesselHost for a page served by the harness: invoke() posts to /invoke, listen() long-polls
 * /events. It records every call in window.__tesselInvocations so tests can see what the client asked.
 * Runs as an init script, before any of the page's own scripts.
 */
export function tesselHostShim() {
  if (window.tesselHost) return;
  const listeners = new Map();
  const invocations = [];
  Object.defineProperty(window, '__tesselInvocations', { value: invocations });
  let polling = false;
  let after = 0;

  async function poll() {
    if (polling) return;
    polling = true;
    for (;;) {
      try {
        const response = await fetch(`/events?after=${after}`);
        const events = await response.json();
        for (const { seq, event, payload } of events) {
          after = Math.max(after, seq);
          for (const handler of [...(listeners.get(event) ?? [])]) handler(payload);
        }
      } catch {
        await new Promise((resolve) => setTimeout(resolve, 200));
      }
    }
  }

  const host = {
    async invoke(command, args = {}) {
      const record = { command, args };
      invocations.push(record);
      const response = await fetch('/invoke', {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ command, args }),
      });
      const answer = await response.json();
      if ('error' in answer) {
        record.error = answer.error;
        throw answer.error;
      }
      record.result = answer.ok;
      return answer.ok;
    },
    listen(event, handler) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(handler);
      void poll();
      return () => listeners.get(event)?.delete(handler);
    },
  };
  Object.defineProperty(window, 'tesselHost', { value: Object.freeze(host) });
}
