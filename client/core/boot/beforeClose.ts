type Task = () => Promise<unknown>;

const tasks = new Set<Task>();

/** The longest the window waits for unsaved work before it closes anyway. */
export const BEFORE_CLOSE_LIMIT_MS = 1500;

/** Registers work that must run before the window closes; answers its unregister function. */
export function registerBeforeClose(task: Task): () => void {
  tasks.add(task);
  return () => {
    tasks.delete(task);
  };
}

/**
 * Runs every registered task at once and settles when all have settled or the limit has
 * passed, whichever comes first. A failing task never stops the close.
 */
export async function runBeforeCloseTasks(limitMs = BEFORE_CLOSE_LIMIT_MS): Promise<void> {
  if (tasks.size === 0) return;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<void>((resolve) => {
    timer = setTimeout(resolve, limitMs);
  });
  const all = Promise.allSettled([...tasks].map((task) => Promise.resolve().then(task)));
  await Promise.race([all, limit]);
  clearTimeout(timer);
}
