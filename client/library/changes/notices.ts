import type { ChangeAction } from './patches';

export type NoticeType =
  | 'deleted'
  | 'archived'
  | 'favorited'
  | 'pinned'
  | 'moved'
  | 'tagged'
  | 'removed'
  | 'untagged'
  | 'restored'
  | 'purged'
  | 'duplicated'
  | 'savedNewDrop'
  | 'savedOffline'
  | 'contentsCopied'
  | 'linkCopied'
  | 'copyFailed'
  | 'reprocessing'
  | 'dropNotFound'
  | 'undone'
  | 'nothingToUndo'
  | 'stoppedReading'
  | 'aiFiled'
  | 'shareExpired'
  | 'writeFailed';

/** What the library tells the person about a change; the notice area words and shows it. */
export interface LibraryNotice {
  type: NoticeType;
  count?: number;
  /** The change turned something off: out of Archive, out of favourites, unpinned. */
  off?: boolean;
  /** The category's name, or the project's icon and name. */
  target?: string;
  tag?: string;
  conversation?: string;
  /** `writeFailed`: the change that failed, when one is named. */
  action?: ChangeAction;
  /** `writeFailed`: the failure's code. */
  code?: string;
  /** Stays as long as a notice offering Undo. */
  lasting?: boolean;
  /** Takes the change back; offered as "Undo". */
  undo?(): void;
  /** Repeats what failed; offered as "Try again". */
  retry?(): void;
}

/** How long a notice that offers Undo stays. */
export const UNDO_NOTICE_MS = 8_000;

/** The delete notices remembered with their ids, so taking the drops on dismisses them. */
const REMEMBERED_DELETES = 20;

export type NoticeEvent =
  { kind: 'show'; id: number; notice: LibraryNotice } | { kind: 'dismiss'; id: number };

/** The library's notices, from the operations to whatever shows them. */
export function createNotices() {
  const listeners = new Set<(event: NoticeEvent) => void>();
  const deletes = new Map<number, ReadonlySet<string>>();
  // Notices offering Undo or Try again: they belong to the workspace they were shown in.
  const actionable = new Set<number>();
  let last = 0;
  const emit = (event: NoticeEvent) => {
    for (const listener of [...listeners]) listener(event);
  };

  function dismiss(id: number): void {
    deletes.delete(id);
    actionable.delete(id);
    emit({ kind: 'dismiss', id });
  }

  return {
    show(notice: LibraryNotice): number {
      last += 1;
      if (notice.undo || notice.retry) actionable.add(last);
      emit({ kind: 'show', id: last, notice });
      return last;
    },
    dismiss,
    /** Shows a delete's notice, remembered with its drops. */
    showDeleted(ids: readonly string[], notice: LibraryNotice): number {
      const id = this.show(notice);
      if (deletes.size > REMEMBERED_DELETES) {
        const oldest = deletes.keys().next().value as number;
        deletes.delete(oldest);
      }
      deletes.set(id, new Set(ids));
      return id;
    },
    /** The drops were restored or deleted for good: their delete notices go. */
    settleDeleted(ids: readonly string[]): void {
      for (const [id, held] of [...deletes]) {
        if (ids.some((dropId) => held.has(dropId))) dismiss(id);
      }
    },
    subscribe(listener: (event: NoticeEvent) => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    /** Another workspace: what the notices offered no longer applies. */
    forget(): void {
      for (const id of [...actionable]) dismiss(id);
      deletes.clear();
    },
  };
}

export type Notices = ReturnType<typeof createNotices>;
