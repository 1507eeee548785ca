import type { Drop } from '../../core/model/drop';
import type { LibraryNotice } from '../changes/notices';

const BEFORE_READING = new Set(['draft', 'new']);

/**
 * What the service filed a new drop under once it read it: the tags and category it picked
 * itself, as a notice; null when the drop did not just become ready or nothing was picked.
 */
export function aiResultNotice(before: Drop, after: Drop): LibraryNotice | null {
  if (!BEFORE_READING.has(before.status) || after.status !== 'ready') return null;
  const tags = after.tags.filter((tag) => after.aiTags.includes(tag));
  const category =
    [after.category, ...after.categories].find(
      (name): name is string => name !== null && after.aiCategories.includes(name),
    ) ?? null;
  if (tags.length === 0 && category === null) return null;
  return {
    type: 'aiFiled',
    ...(tags.length > 0 ? { tag: tags.map((tag) => `#${tag}`).join(' ') } : {}),
    ...(category !== null ? { target: category } : {}),
    lasting: true,
  };
}

/** What the watcher needs of the library. */
export interface WatchedLibrary {
  store: {
    getState(): { byId: ReadonlyMap<string, Drop> };
    subscribe(listener: () => void): () => void;
  };
  onWorkspaceReset(listener: () => void): () => void;
}

/**
 * Follows new drops until the service has read them, and tells what it filed them under. A drop
 * is followed from its first sight before reading, so the notice comes even after its page closed.
 */
export function watchNewDrops(library: WatchedLibrary, notify: (notice: LibraryNotice) => void) {
  const unread = new Map<string, Drop>();
  const stopStore = library.store.subscribe(() => {
    if (unread.size === 0) return;
    const { byId } = library.store.getState();
    for (const [id, before] of [...unread]) {
      const now = byId.get(id);
      if (now === undefined || now.status === 'draft' || now.status === 'new') continue;
      if (now.status !== 'ready' && now.status !== 'failed') continue;
      unread.delete(id);
      const notice = aiResultNotice(before, now);
      if (notice) notify(notice);
    }
  });
  const stopReset = library.onWorkspaceReset(() => unread.clear());
  return {
    /** A new drop as the service answered it. */
    watch(drop: Drop): void {
      if (!unread.has(drop.id) && BEFORE_READING.has(drop.status)) unread.set(drop.id, drop);
    },
    stop(): void {
      stopStore();
      stopReset();
    },
  };
}
