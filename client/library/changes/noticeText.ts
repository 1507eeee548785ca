import type { Translate } from '../../core/model/labels';
import { codeMessage } from '../../core/api/errorMessages';
import type { LibraryNotice } from './notices';

/** The notices whose text says when the change turned something off. */
const OFF_TEXT: Partial<Record<LibraryNotice['type'], string>> = {
  archived: 'unarchived',
  favorited: 'unfavorited',
  pinned: 'unpinned',
};

const ONE_OR_MANY = new Set<LibraryNotice['type']>([
  'deleted',
  'archived',
  'favorited',
  'pinned',
  'moved',
  'tagged',
  'removed',
  'untagged',
  'restored',
  'purged',
]);

/** A notice in words: its headline and, for a failure, what went wrong. */
export function noticeText(
  notice: LibraryNotice,
  t: Translate,
): { title: string; description?: string } {
  const count = notice.count ?? 1;
  const many = count === 1 ? 'one' : 'many';
  const values = {
    count,
    target: notice.target,
    tag: notice.tag,
    conversation: notice.conversation,
  };
  const base = 'library.notices';
  if (notice.type === 'writeFailed') {
    const title = notice.action
      ? t(`${base}.failed.${notice.action}.${many}`, values)
      : t(`${base}.writeFailed`);
    return notice.code === undefined
      ? { title }
      : { title, description: codeMessage(notice.code, t) };
  }
  if (notice.type === 'dropNotFound') return { title: t(`${base}.dropNotHere`) };
  if (notice.type === 'aiFiled') {
    const picked =
      notice.tag === undefined ? 'category' : notice.target === undefined ? 'tags' : 'both';
    return {
      title: t(`${base}.aiFiled.${picked}`, { tags: notice.tag, category: notice.target }),
    };
  }
  const key = (notice.off && OFF_TEXT[notice.type]) || notice.type;
  return {
    title: t(ONE_OR_MANY.has(notice.type) ? `${base}.${key}.${many}` : `${base}.${key}`, values),
  };
}
