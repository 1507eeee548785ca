import type { ServiceClient } from '../../core/api/serviceClient';
import type { NoteLink } from '../../core/model/capture';
import { answered } from './answered';

/** The service takes at most this many addresses a request. */
export const LINKS_PER_REQUEST = 20;
export const LINKS_DELAY_MS = 1_000;

export type LinkState =
  { state: 'saving' } | { state: NoteLink['state']; dropId: string } | { state: 'failed' };

export type NoteLinksClient = Pick<ServiceClient, 'saveNoteLinks'>;

/**
 * Saves the addresses of a note as drops of their own: a second after the set of addresses last
 * changed, those not handled yet go in requests of at most 20, one after another. Each address
 * is sent once; `onChange` hears every change of their states.
 */
export class NoteLinks {
  private readonly states = new Map<string, LinkState>();
  private pending: string[] = [];
  private timer: ReturnType<typeof setTimeout> | undefined;
  private sending: Promise<void> = Promise.resolve();
  private lastSet = '';

  constructor(
    private readonly client: NoteLinksClient,
    private readonly onChange: (states: ReadonlyMap<string, LinkState>) => void = () => undefined,
  ) {}

  /** The addresses the note now holds, once its draft exists. */
  follow(draftId: string, links: readonly string[]): void {
    const set = [...links].sort().join('\n');
    if (set === this.lastSet) return;
    this.lastSet = set;
    this.pending = links.filter((url) => !this.states.has(url));
    clearTimeout(this.timer);
    if (this.pending.length === 0) return;
    this.timer = setTimeout(() => void this.send(draftId), LINKS_DELAY_MS);
  }

  stateOf(url: string): LinkState | undefined {
    return this.states.get(url);
  }

  /** Waits for the requests on their way. */
  settled(): Promise<void> {
    return this.sending;
  }

  stop(): void {
    clearTimeout(this.timer);
  }

  private send(draftId: string): Promise<void> {
    const urls = this.pending.filter((url) => !this.states.has(url));
    this.pending = [];
    if (urls.length === 0) return this.sending;
    for (const url of urls) this.states.set(url, { state: 'saving' });
    this.onChange(this.states);
    this.sending = this.sending.then(async () => {
      for (let start = 0; start < urls.length; start += LINKS_PER_REQUEST) {
        await this.sendBatch(draftId, urls.slice(start, start + LINKS_PER_REQUEST));
      }
    });
    return this.sending;
  }

  private async sendBatch(draftId: string, urls: string[]): Promise<void> {
    try {
      const { links } = answered(await this.client.saveNoteLinks(draftId, { urls }));
      for (const link of links) {
        this.states.set(link.url, { state: link.state, dropId: link.dropId });
      }
      // An address the answer left out was not saved.
      for (const url of urls) {
        if (this.states.get(url)?.state === 'saving') this.states.set(url, { state: 'failed' });
      }
    } catch {
      for (const url of urls) this.states.set(url, { state: 'failed' });
    }
    this.onChange(this.states);
  }
}
