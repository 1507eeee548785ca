/** One change that can be taken back. */
export interface UndoEntry {
  /** Takes the change back; rejects with the failure's error. */
  run(): Promise<void>;
  /** The notice that offers this entry's Undo, while it does. */
  noticeId?: number;
}

/** How many changes can be taken back. */
export const UNDO_LIMIT = 30;

/** The changes of one workspace that can be taken back, newest last. */
export function createUndoStack() {
  let entries: UndoEntry[] = [];
  return {
    push(entry: UndoEntry): void {
      entries = [...entries, entry].slice(-UNDO_LIMIT);
    },
    pop(): UndoEntry | undefined {
      const entry = entries.at(-1);
      entries = entries.slice(0, -1);
      return entry;
    },
    /** Takes one entry out wherever it is; false when it is no longer there. */
    take(entry: UndoEntry): boolean {
      const before = entries.length;
      entries = entries.filter((other) => other !== entry);
      return entries.length < before;
    },
    includes: (entry: UndoEntry): boolean => entries.includes(entry),
    get size(): number {
      return entries.length;
    },
    clear(): void {
      entries = [];
    },
  };
}

export type UndoStack = ReturnType<typeof createUndoStack>;
