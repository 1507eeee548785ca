import { errorCode } from '../../core/api/errors';
import { MAX_IDS } from '../../core/model/requestFields';
import type { Drop } from '../../core/model/drop';
import type { BulkPatch, DropPatch } from '../../core/model/dropRequests';
import { nowIso, uniq, type ChangeContext } from './context';
import {
  applyPatch,
  chunks,
  overLimit,
  patchAction,
  restoreFields,
  type LocalPatch,
} from './patches';
import { replaceDrops } from './storeDrops';

/** The code of a write's failure, or null when it went through. */
export type WriteOutcome = string | null;

export interface WriteOptions {
  /** No failure notice: the caller reports the outcome itself. */
  quiet?: boolean;
  /** Runs once the change shows in the store, before the service answers. */
  applied?(): void;
}

/** The refusal of a change some drop could not take, as the service would refuse it. */
export const REFUSED = 'invalid_body';

/** Takes the patched fields back on every drop of `ids` that is still in the store. */
export function rollBack(
  context: ChangeContext,
  before: ReadonlyMap<string, Drop>,
  ids: readonly string[],
  patch: LocalPatch,
): void {
  const { byId } = context.library.access.read();
  const restored: Drop[] = [];
  for (const id of ids) {
    const current = byId.get(id);
    const old = before.get(id);
    if (current && old) restored.push(restoreFields(current, old, patch));
  }
  replaceDrops(context.library, restored);
}

/**
 * Answers of the service replace drops that no other write is changing and that no later write
 * has changed since: the last outstanding answer wins only when it is the newest write's.
 */
export function takeAnswers(context: ChangeContext, answers: readonly Drop[], write: number): void {
  const { writes } = context.services();
  replaceDrops(
    context.library,
    answers.filter(
      (drop) => writes.writesInFlight(drop.id) === 1 && context.isLatestWrite(drop.id, write),
    ),
  );
}

/**
 * Writes one drop: shown at once, then sent. A failure puts back exactly the fields the patch
 * changed, so whatever else changed on the drop meanwhile stays.
 */
export async function writeOne(
  context: ChangeContext,
  id: string,
  patch: DropPatch,
  options: WriteOptions = {},
): Promise<WriteOutcome> {
  const { library } = context;
  const before = library.access.read().byId.get(id);
  if (!before) return 'not_found';
  const { client, writes } = context.services();
  const started = context.generation();
  replaceDrops(library, [applyPatch(before, patch, nowIso())]);
  writes.beginWrite(id);
  const write = context.startWrite([id]);
  options.applied?.();
  try {
    const answer = await context.track(client.updateDrop(id, patch));
    if (context.generation() === started && answer) takeAnswers(context, [answer], write);
    return null;
  } catch (error) {
    const code = errorCode(error);
    if (context.generation() !== started) return code;
    rollBack(context, new Map([[id, before]]), [id], patch);
    if (!options.quiet) {
      context.notices.show({
        type: 'writeFailed',
        action: patchAction(patch),
        count: 1,
        code,
        retry: () => void writeOne(context, id, patch, options),
      });
    }
    return code;
  } finally {
    if (context.generation() === started) writes.endWrite(id);
  }
}

/**
 * Writes many drops with one patch: shown at once, then sent as one request for each 500 drops,
 * in order. The drops of a request that fails, and of every one after it, get their fields back.
 */
export async function writeMany(
  context: ChangeContext,
  ids: readonly string[],
  patch: BulkPatch,
  options: WriteOptions = {},
): Promise<WriteOutcome> {
  const { library } = context;
  const { byId } = library.access.read();
  const drops = uniq(ids)
    .map((id) => byId.get(id))
    .filter((drop): drop is Drop => drop !== undefined);
  if (drops.length === 0) return 'not_found';
  const fail = (code: string, failed: readonly string[]): WriteOutcome => {
    if (!options.quiet) {
      context.notices.show({
        type: 'writeFailed',
        action: patchAction(patch),
        count: failed.length,
        code,
        retry: () => void writeMany(context, failed, patch, options),
      });
    }
    return code;
  };
  const targets = drops.map((drop) => drop.id);
  if (overLimit(drops, patch)) return fail(REFUSED, targets);

  const { client, writes } = context.services();
  const started = context.generation();
  const before = new Map(drops.map((drop) => [drop.id, drop]));
  const now = nowIso();
  replaceDrops(
    library,
    drops.map((drop) => applyPatch(drop, patch, now)),
  );
  for (const id of targets) writes.beginWrite(id);
  const write = context.startWrite(targets);
  options.applied?.();
  const parts = chunks(targets, MAX_IDS);
  let sent = 0;
  try {
    for (const part of parts) {
      const answer = await context.track(client.bulkUpdate({ ids: part, patch }));
      if (context.generation() !== started) return null;
      takeAnswers(context, answer?.drops ?? [], write);
      for (const id of part) writes.endWrite(id);
      sent += 1;
    }
    return null;
  } catch (error) {
    const code = errorCode(error);
    if (context.generation() !== started) return code;
    const failed = parts.slice(sent).flat();
    for (const id of failed) writes.endWrite(id);
    rollBack(context, before, failed, patch);
    return fail(code, failed);
  }
}
