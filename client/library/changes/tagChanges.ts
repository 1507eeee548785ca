import { errorCode } from '../../core/api/errors';
import type { Drop } from '../../core/model/drop';
import { normaliseTag } from '../../core/model/tags';
import type { ChangeContext } from './context';
import type { LocalPatch } from './patches';
import { replaceDrops } from './storeDrops';
import { rollBack, takeAnswers } from './writes';

/** `from` in its place replaced by `to` (or taken out), each tag kept once. */
function retagged(list: readonly string[], from: string, to: string | null): string[] {
  const next: string[] = [];
  for (const item of list) {
    const value = item === from ? to : item;
    if (value !== null && !next.includes(value)) next.push(value);
  }
  return next;
}

/** The store's drops that carry `from`, as they read once it is renamed. */
function renamedDrops(drops: readonly Drop[], from: string, to: string | null): Drop[] {
  const changed: Drop[] = [];
  for (const drop of drops) {
    if (!drop.tags.includes(from) && !drop.aiTags.includes(from)) continue;
    changed.push({
      ...drop,
      tags: retagged(drop.tags, from, to),
      aiTags: retagged(drop.aiTags, from, to),
    });
  }
  return changed;
}

/** The view and the quick-filter chips follow the tag to its new name, or let it go. */
function followTag(context: ChangeContext, from: string, to: string | null): void {
  const { library } = context;
  const { tagFilters, view } = library.store.getState();
  if (tagFilters.includes(from)) {
    library.store.setState({ tagFilters: retagged(tagFilters, from, to) });
  }
  if (view === `tag:${from}`) library.openView(to === null ? 'tags' : `tag:${to}`);
}

/**
 * Renames a tag on every drop carrying it, in its tags or its AI tags, or deletes it (`to` null).
 * Shown at once; each changed drop counts a write in flight while the request is out, so
 * refreshes leave it alone and only an answer no other write overtook replaces it. A failure
 * puts back the tags of the drops it changed. True when the service took it.
 */
export async function retag(
  context: ChangeContext,
  rawFrom: string,
  rawTo: string | null,
): Promise<boolean> {
  const from = normaliseTag(rawFrom);
  const to = rawTo === null ? null : normaliseTag(rawTo);
  if (!from || to === from || to === '') return true;
  const { library } = context;
  const { client, writes } = context.services();
  const started = context.generation();
  const { byId, drops } = library.access.read();
  const changed = renamedDrops(drops, from, to);
  const ids = changed.map((drop) => drop.id);
  const before = new Map(ids.map((id) => [id, byId.get(id) as Drop]));
  replaceDrops(library, changed);
  followTag(context, from, to);
  for (const id of ids) writes.beginWrite(id);
  const write = context.startWrite(ids);
  const current = () => context.generation() === started;
  try {
    const answer = await context.track(
      to === null ? client.deleteTag({ tag: from }) : client.renameTag({ from, to }),
    );
    if (current()) takeAnswers(context, answer?.drops ?? [], write);
    return true;
  } catch (error) {
    if (!current()) return false;
    const patch: LocalPatch = { removeTags: [from] };
    rollBack(context, before, ids, patch);
    context.notices.show({ type: 'writeFailed', code: errorCode(error) });
    return false;
  } finally {
    if (current()) for (const id of ids) writes.endWrite(id);
  }
}
