import type { TesselHost } from '../../bridge/tesselHost';

export interface FakeHost extends TesselHost {
  calls: { command: string; args: Record<string, unknown> }[];
  emit(event: string, payload?: unknown): void;
  commands(): string[];
}

/**
 * A stand-in for the desktop host in jsdom: answers commands from `answers` (null otherwise),
 * records every call, and lets a test send events.
 */
export function installFakeHost(answers: Record<string, unknown> = {}): FakeHost {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const host: FakeHost = {
    calls: [],
    async invoke(command, args = {}) {
      host.calls.push({ command, args });
      const answer = answers[command];
      if (answer instanceof Error) throw answer.message;
      return answer ?? null;
    },
    listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
    emit(event, payload) {
      for (const handler of listeners.get(event) ?? []) handler(payload);
    },
    commands: () => host.calls.map((call) => call.command),
  };
  window.tesselHost = host;
  return host;
}
