import type { ServiceClient } from '../../core/api/serviceClient';
import { TesselApiError } from '../../core/api/errors';
import type { CommitAnswer } from '../../core/model/capture';
import type { Drop } from '../../core/model/drop';
import { answered } from './answered';
import { classify, isBlank } from './content';
import { cutShortWait, retryDelay } from './retryWait';

export const SAVE_DELAY_MS = 500;
export const COMMIT_DELAY_MS = 5_000;
/** More failures than this in a row show as failed (retries go on). */
const FAILURES_BEFORE_FAILED = 3;

export type SaveState = 'idle' | 'saving' | 'saved' | 'retrying' | 'failed';

export type DraftClient = Pick<
  ServiceClient,
  'createDraft' | 'updateDrop' | 'commitDraft' | 'bulkDelete'
>;

export interface DraftHooks {
  client: DraftClient;
  /** Each answer that carries the draft's drop. */
  onDrop?(drop: Drop): void;
  onState?(state: SaveState): void;
  /** The draft went away on the service (deleted elsewhere); nothing more is sent. */
  onGone?(): void;
  /** The draft was committed with this text. */
  onCommitted?(draftId: string, text: string): void;
}

/** How a draft ended when its page closed. */
export type DraftEnd =
  | { outcome: 'nothing' }
  | { outcome: 'discarded'; draftId: string }
  | { outcome: 'committed'; draftId: string; answer: CommitAnswer };

class DraftGone extends Error {}

/**
 * The draft drop behind one new-drop page: created once, on the first text (or when files need
 * a parent), kept saved 500 ms after each change with one save in flight, and committed once: a
 * note 5 s after the last change, anything else when the page goes. Failures are retried for as
 * long as the page lives.
 */
export class DraftMachine {
  private text = '';
  private title: string | null = null;
  private hasFiles = false;
  private saved: { note: string | null; title: string | null } = { note: null, title: null };
  private draftId: string | null = null;
  private creation: Promise<string> | null = null;
  private saving: Promise<void> = Promise.resolve();
  private commitAnswer: Promise<CommitAnswer> | null = null;
  private saveTimer: ReturnType<typeof setTimeout> | undefined;
  private commitTimer: ReturnType<typeof setTimeout> | undefined;
  private failures = 0;
  private wait: { end(): void } | null = null;
  private state: SaveState = 'idle';
  private stopped = false;

  constructor(private readonly hooks: DraftHooks) {}

  get id(): string | null {
    return this.draftId;
  }

  /** Whether a draft was ever asked for, so the page's text is on its way to the service. */
  get started(): boolean {
    return this.creation !== null;
  }

  get saveState(): SaveState {
    return this.state;
  }

  setText(text: string): void {
    this.text = text;
    if (this.stopped) return;
    if (!this.creation) {
      if (isBlank(text)) return;
      void this.ensureDraft().catch(() => undefined);
      this.restartCommitTimer();
      return;
    }
    this.restartSaveTimer();
    this.restartCommitTimer();
  }

  /** The title the page sets (typed, or following the content); blank clears it. */
  setTitle(title: string | null): void {
    this.title = title === null || title.trim() === '' ? null : title.trim();
    if (this.stopped) return;
    if (!this.creation) {
      if (this.title === null) return;
      void this.ensureDraft().catch(() => undefined);
      return;
    }
    this.restartSaveTimer();
  }

  /** Files need the draft as their parent: it is made now, even for a blank text. */
  attachFiles(): Promise<string> {
    this.hasFiles = true;
    return this.ensureDraft();
  }

  /** Saves pending changes at once (blur, page hide, hidden document, before close). */
  flush(): Promise<void> {
    clearTimeout(this.saveTimer);
    if (!this.draftId || this.stopped) return this.saving;
    return this.save();
  }

  /**
   * The page may be going away for good (page hide, the window closing): pending changes are
   * saved and a single-link draft is committed too, so that it is read even if the page never
   * comes back. A note's commit timer may not live to fire, so a note is committed as well.
   */
  async leave(): Promise<void> {
    await this.creation?.catch(() => undefined);
    await this.flush();
    if (!this.draftId || this.stopped || classify(this.text).kind === 'empty') return;
    await this.commit().catch(() => undefined);
  }

  /** "Retry": the failure count starts again and the waiting attempt goes now. */
  retry(): void {
    this.failures = 0;
    this.wait?.end();
  }

  /**
   * Finishes the draft as its page closes: waits for the creation and the last save, then
   * discards a blank draft without files, or commits (once).
   */
  async close(): Promise<DraftEnd> {
    clearTimeout(this.saveTimer);
    clearTimeout(this.commitTimer);
    if (!this.creation || this.stopped) return { outcome: 'nothing' };
    const id = await this.creation;
    await this.save();
    if (this.stopped) return { outcome: 'nothing' };
    if (isBlank(this.text) && !this.hasFiles && this.title === null && !this.commitAnswer) {
      this.stop();
      await this.hooks.client.bulkDelete({ ids: [id] });
      return { outcome: 'discarded', draftId: id };
    }
    const answer = await this.commit();
    this.stop();
    return { outcome: 'committed', draftId: id, answer };
  }

  /** Ends every timer and wait; nothing more is sent. */
  stop(): void {
    this.stopped = true;
    clearTimeout(this.saveTimer);
    clearTimeout(this.commitTimer);
    this.wait?.end();
  }

  private ensureDraft(): Promise<string> {
    this.creation ??= this.withRetries(async () => {
      const note = this.noteToSend();
      const { drop } = answered(await this.hooks.client.createDraft({ note, title: this.title }));
      this.draftId = drop.id;
      this.saved = { note, title: this.title };
      this.hooks.onDrop?.(drop);
      if (this.unsaved()) this.restartSaveTimer();
      return drop.id;
    });
    return this.creation;
  }

  private unsaved(): boolean {
    return this.noteToSend() !== this.saved.note || this.title !== this.saved.title;
  }

  private noteToSend(): string | null {
    return isBlank(this.text) ? null : this.text;
  }

  /** Sends what changed since the last save, after the save in flight. */
  private save(): Promise<void> {
    clearTimeout(this.saveTimer);
    this.saving = this.saving.then(async () => {
      if (!this.draftId || this.stopped || !this.unsaved()) return;
      const id = this.draftId;
      await this.withRetries(async () => {
        const note = this.noteToSend();
        const title = this.title;
        const patch = {
          ...(note !== this.saved.note ? { note } : {}),
          ...(title !== this.saved.title ? { title } : {}),
        };
        if (Object.keys(patch).length === 0) return;
        const drop = answered(await this.hooks.client.updateDrop(id, patch));
        // The title the page last set, not the drop's: one the service picks later is kept.
        this.saved = {
          note: 'note' in patch ? note : this.saved.note,
          title: 'title' in patch ? title : this.saved.title,
        };
        this.hooks.onDrop?.(drop);
      }).catch(() => undefined);
    });
    return this.saving;
  }

  private commit(): Promise<CommitAnswer> {
    const id = this.draftId;
    if (!id) return Promise.reject(new Error('no draft'));
    if (this.commitAnswer) return this.commitAnswer;
    const text = this.text;
    const attempt = this.hooks.client.commitDraft(id).then(answered);
    this.commitAnswer = attempt;
    // A commit that fails does not count: the next timer or the close tries again.
    attempt.then(
      (answer) => {
        if (answer.drop) this.hooks.onDrop?.(answer.drop);
        this.hooks.onCommitted?.(id, text);
      },
      () => {
        if (this.commitAnswer === attempt) this.commitAnswer = null;
      },
    );
    return attempt;
  }

  private restartSaveTimer(): void {
    clearTimeout(this.saveTimer);
    this.saveTimer = setTimeout(() => void this.save(), SAVE_DELAY_MS);
  }

  private restartCommitTimer(): void {
    clearTimeout(this.commitTimer);
    this.commitTimer = setTimeout(() => void this.commitByTimer(), COMMIT_DELAY_MS);
  }

  // A single link is read only once its page closes, since the user may still be pasting.
  private async commitByTimer(): Promise<void> {
    if (this.commitAnswer) return;
    await this.creation?.catch(() => undefined);
    await this.save();
    if (this.stopped || classify(this.text).kind !== 'note') return;
    await this.commit().catch(() => undefined);
  }

  private setState(state: SaveState): void {
    if (state === this.state) return;
    this.state = state;
    this.hooks.onState?.(state);
  }

  private async withRetries<T>(step: () => Promise<T>): Promise<T> {
    for (;;) {
      if (this.stopped) throw new DraftGone();
      this.setState(this.failures > 0 ? this.failedState() : 'saving');
      try {
        const result = await step();
        this.failures = 0;
        this.setState('saved');
        return result;
      } catch (error) {
        if (this.draftId && error instanceof TesselApiError && error.status === 404) {
          this.stop();
          this.hooks.onGone?.();
          throw new DraftGone();
        }
        this.failures += 1;
        this.setState(this.failedState());
        const wait = cutShortWait(retryDelay(this.failures));
        this.wait = wait;
        await wait.done;
        this.wait = null;
      }
    }
  }

  private failedState(): SaveState {
    return this.failures > FAILURES_BEFORE_FAILED ? 'failed' : 'retrying';
  }
}
