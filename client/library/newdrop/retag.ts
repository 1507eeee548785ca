import type { ServiceClient } from '../../core/api/serviceClient';

export const RETAG_DELAY_MS = 60_000;
const LARGE_EDIT_CHARS = 300;
const LARGE_EDIT_SHARE = 0.4;

/** The length of what changed between two texts: what is left once their common ends go. */
export function changedSpan(before: string, after: string): number {
  const shorter = Math.min(before.length, after.length);
  let prefix = 0;
  while (prefix < shorter && before[prefix] === after[prefix]) prefix += 1;
  let suffix = 0;
  while (
    suffix < shorter - prefix &&
    before[before.length - 1 - suffix] === after[after.length - 1 - suffix]
  ) {
    suffix += 1;
  }
  return Math.max(before.length, after.length) - prefix - suffix;
}

export function isLargeEdit(committed: string, now: string): boolean {
  const span = changedSpan(committed, now);
  return span >= LARGE_EDIT_CHARS || span >= committed.length * LARGE_EDIT_SHARE;
}

/**
 * Asks the service to file a committed note again once it has been rewritten a good deal: a
 * minute after the edit that made it so, or at once when the page closes.
 */
export class Retagger {
  private committed: string | null = null;
  private draftId = '';
  private latest = '';
  private timer: ReturnType<typeof setTimeout> | undefined;
  private scheduled = false;

  constructor(private readonly client: Pick<ServiceClient, 'retagNote'>) {}

  /** The note as it was committed: later edits are measured against it. */
  committedWith(draftId: string, text: string): void {
    this.draftId = draftId;
    this.committed = text;
  }

  edited(text: string): void {
    this.latest = text;
    if (this.scheduled || this.committed === null) return;
    if (!isLargeEdit(this.committed, text)) return;
    this.scheduled = true;
    this.timer = setTimeout(() => void this.send(), RETAG_DELAY_MS);
  }

  /** The page closes: a scheduled re-tag goes now. */
  flush(): Promise<void> {
    clearTimeout(this.timer);
    return this.scheduled ? this.send() : Promise.resolve();
  }

  stop(): void {
    clearTimeout(this.timer);
    this.scheduled = false;
  }

  private async send(): Promise<void> {
    this.scheduled = false;
    // Later edits are measured against what the service files now.
    this.committed = this.latest;
    await this.client.retagNote(this.draftId).catch(() => undefined);
  }
}
