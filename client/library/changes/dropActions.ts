import { errorCode } from '../../core/api/errors';
import type { CommitAnswer } from '../../core/model/capture';
import type { Drop } from '../../core/model/drop';
import { BOOST_MS } from '../../core/sync/boosts';
import type { ChangeContext } from './context';
import { insertDrops, removeDrops, replaceDrops } from './storeDrops';

/** Asks the service to read the drop again, and polls fast to show what it finds. */
export async function reprocess(context: ChangeContext, id: string): Promise<void> {
  const { client, boost } = context.services();
  const started = context.generation();
  try {
    const answer = await context.track(client.reprocessDrop(id));
    if (context.generation() !== started) return;
    if (answer) replaceDrops(context.library, [answer]);
    boost(BOOST_MS.reprocess);
    context.notices.show({ type: 'reprocessing' });
  } catch (error) {
    if (context.generation() !== started) return;
    context.notices.show({
      type: 'writeFailed',
      code: errorCode(error),
      retry: () => void reprocess(context, id),
    });
  }
}

/** The drop's original link: its address, else its Slack message. */
export function originalLink(drop: Drop): string | null {
  return drop.url ?? drop.slack?.permalink ?? null;
}

export async function copyLink(context: ChangeContext, drop: Drop): Promise<void> {
  const link = originalLink(drop);
  try {
    if (link === null) throw new Error('no link');
    await context.services().writeText(link);
    context.notices.show({ type: 'linkCopied' });
  } catch {
    context.notices.show({ type: 'copyFailed' });
  }
}

/** The whole note: the list carries only the start of a long one. */
async function fullNote(context: ChangeContext, drop: Drop): Promise<string | null> {
  if (!drop.noteTruncated) return drop.note;
  const answer = await context.track(context.services().client.dropNote(drop.id));
  return answer?.note ?? drop.note;
}

export async function copyContents(context: ChangeContext, drop: Drop): Promise<void> {
  try {
    const note = await fullNote(context, drop);
    if (!note) throw new Error('no note');
    await context.services().writeText(note);
    context.notices.show({ type: 'contentsCopied' });
  } catch {
    context.notices.show({ type: 'copyFailed' });
  }
}

/** A new note drop with the note, title, categories, tags and projects of this one. */
export async function duplicate(
  context: ChangeContext,
  drop: Drop,
  deleteCopy: (id: string) => Promise<void>,
): Promise<void> {
  const started = context.generation();
  try {
    const note = await fullNote(context, drop);
    const answer = await context.track(
      context.services().client.createDrop({
        note,
        title: drop.title,
        categories: drop.categories,
        tags: drop.tags,
        projectIds: drop.projectIds,
      }),
    );
    if (context.generation() !== started || !answer?.created) return;
    insertDrops(context.library, [answer.drop]);
    context.services().boost(BOOST_MS.newDrop);
    const copy = answer.drop.id;
    context.offerUndo({ run: () => deleteCopy(copy) }, { type: 'duplicated' });
  } catch (error) {
    if (context.generation() !== started) return;
    context.notices.show({ type: 'writeFailed', code: errorCode(error) });
  }
}

/**
 * A new drop's draft, committed as its page closed. The drop it became takes its place by time
 * in the list (a draft that gave way to the drop saved before with its link leaves it); one made
 * anew can be taken back.
 */
export function draftCommitted(
  context: ChangeContext,
  draftId: string,
  answer: CommitAnswer,
  deleteCopy: (id: string) => Promise<void>,
): void {
  const { library } = context;
  if (answer.drop?.id !== draftId) removeDrops(library, [draftId]);
  if (!answer.drop) return;
  insertDrops(library, [answer.drop]);
  context.services().boost(BOOST_MS.newDrop);
  if (!answer.created) return;
  const made = answer.drop.id;
  context.offerUndo({ run: () => deleteCopy(made) }, { type: 'savedNewDrop' });
}
