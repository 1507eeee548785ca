/** The host's side of the bridge, installed in the page by the desktop host before any script. */
export interface TesselHost {
  /** Runs a host command; rejects with the host's failure string. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Subscribes to a host event; answers the unsubscribe function. */
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

declare global {
  interface Window {
    tesselHost?: TesselHost;
  }
}

export class HostMissingError extends Error {
  constructor() {
    super('the desktop host bridge is missing');
    this.name = 'HostMissingError';
  }
}

export function tesselHost(): TesselHost {
  const host = window.tesselHost;
  if (!host) throw new HostMissingError();
  return host;
}
