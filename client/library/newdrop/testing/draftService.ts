import { TesselApiError } from '../../../core/api/errors';
import type { CommitAnswer, LinkPreview, NoteLinksAnswer } from '../../../core/model/capture';
import type { Drop } from '../../../core/model/drop';
import type { DraftFields, DropPatch } from '../../../core/model/dropRequests';
import { makeDrop } from '../../../core/model/testing/makeDrop';

type Op =
  | 'createDraft'
  | 'updateDrop'
  | 'commitDraft'
  | 'bulkDelete'
  | 'previewLink'
  | 'saveNoteLinks'
  | 'retagNote';

/**
 * The draft calls of the service, kept in memory: each call is logged, and a test may hold an
 * operation's answers until it lets them go, or fail its next calls.
 */
export function draftService() {
  const drops = new Map<string, Drop>();
  const log: { op: Op; id?: string; body?: unknown }[] = [];
  const held = new Map<Op, (() => void)[]>();
  const failures = new Map<Op, TesselApiError[]>();
  let made = 0;

  async function answer<T>(op: Op, entry: { id?: string; body?: unknown }, run: () => T) {
    log.push({ op, ...entry });
    const queue = held.get(op);
    if (queue) await new Promise<void>((resolve) => queue.push(resolve));
    const failure = failures.get(op)?.shift();
    if (failure) throw failure;
    return run();
  }

  const client = {
    previewLink: (body: { url: string }) =>
      answer('previewLink', { body }, (): LinkPreview => ({
        url: body.url,
        platform: 'web',
        kind: 'link',
        title: null,
        text: null,
        imageUrl: null,
        author: null,
        existingId: null,
        error: null,
      })),
    createDraft: (body: DraftFields) =>
      answer('createDraft', { body }, () => {
        made += 1;
        const drop = makeDrop({
          id: `draft-${made}`,
          savedAt: new Date().toISOString(),
          kind: 'note',
          status: 'draft',
          note: body.note,
          title: body.title ?? null,
        });
        drops.set(drop.id, drop);
        return { drop };
      }),
    updateDrop: (id: string | number, body: DropPatch) =>
      answer('updateDrop', { id: String(id), body }, () => {
        const drop = { ...(drops.get(String(id)) as Drop), ...(body as Partial<Drop>) };
        drops.set(drop.id, drop);
        return drop;
      }),
    commitDraft: (id: string | number) =>
      answer('commitDraft', { id: String(id) }, (): CommitAnswer => {
        const drop = { ...(drops.get(String(id)) as Drop), status: 'ready' as const };
        drops.set(drop.id, drop);
        return { drop, created: true, kind: 'note' };
      }),
    saveNoteLinks: (id: string | number, body: { urls: string[] }) =>
      answer('saveNoteLinks', { id: String(id), body }, (): NoteLinksAnswer => ({
        links: body.urls.map((url, n) => ({ url, dropId: `link-${n}`, state: 'saved' })),
      })),
    retagNote: (id: string | number) =>
      answer('retagNote', { id: String(id) }, () => ({ retagged: true })),
    bulkDelete: (body: { ids: string[] }) =>
      answer('bulkDelete', { body }, () => {
        for (const id of body.ids) drops.delete(id);
        return undefined;
      }),
  };

  return {
    client,
    drops,
    log,
    ops: () => log.map((entry) => entry.op),
    count: (op: Op) => log.filter((entry) => entry.op === op).length,
    bodies: (op: Op) => log.filter((entry) => entry.op === op).map((entry) => entry.body),
    hold(op: Op) {
      held.set(op, []);
    },
    release(op: Op) {
      const queue = held.get(op) ?? [];
      held.delete(op);
      for (const go of queue) go();
    },
    fail(op: Op, times: number, status = 503) {
      failures.set(
        op,
        Array.from({ length: times }, () => new TesselApiError('unavailable', status)),
      );
    },
  };
}
