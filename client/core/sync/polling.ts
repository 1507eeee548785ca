/** Poll intervals: while the service syncs or after the user's own actions, normally, hidden. */
export const POLL_MS = { fast: 3_000, normal: 10_000, hidden: 60_000 } as const;

/** Categories and projects are read again on every this-many-th tick. */
export const LISTS_EVERY = 10;

export interface PollingWork {
  /** One tick's work: re-read the status and refresh, with the lists when `lists`. */
  tick(lists: boolean): Promise<void>;
  /** Catching up when the window comes back: the status and a refresh with the lists. */
  catchUp(): Promise<void>;
  /** The interval that applies now. */
  interval(): number;
  /** Sends what local writes still hold back, before the page or the loop goes away. */
  flush(): void;
}

/**
 * The polling loop: one tick at once, then each next tick after the last one's work, at the
 * interval that applies then. Callers are counted: the first start begins the loop and the
 * last stop ends it.
 */
export function createPolling(work: PollingWork) {
  let users = 0;
  let holds = 0;
  // Each run of the loop is its own object, so work finishing after a stop schedules nothing.
  let run: { ticks: number; timer?: ReturnType<typeof setTimeout>; dueAt: number } | null = null;

  function schedule(current: NonNullable<typeof run>, delay: number) {
    clearTimeout(current.timer);
    current.dueAt = Date.now() + delay;
    current.timer = setTimeout(() => void tick(current), delay);
  }

  async function tick(current: NonNullable<typeof run>) {
    current.timer = undefined;
    current.ticks += 1;
    await work.tick(current.ticks % LISTS_EVERY === 0);
    if (run === current) schedule(current, work.interval());
  }

  async function catchUp() {
    const current = run;
    if (!current) return;
    await work.catchUp();
    if (run === current) schedule(current, work.interval());
  }

  const onVisibility = () => {
    if (document.visibilityState === 'visible') void catchUp();
  };
  const onFocus = () => void catchUp();
  const onPageHide = () => work.flush();

  function begin() {
    const current = { ticks: 0, dueAt: 0 };
    run = current;
    window.addEventListener('focus', onFocus);
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('pagehide', onPageHide);
    void tick(current);
  }

  function end() {
    if (run) clearTimeout(run.timer);
    run = null;
    window.removeEventListener('focus', onFocus);
    document.removeEventListener('visibilitychange', onVisibility);
    window.removeEventListener('pagehide', onPageHide);
    work.flush();
  }

  /** The loop runs while it has callers and nothing holds it. */
  function settle() {
    const wanted = users > 0 && holds === 0;
    if (wanted && !run) begin();
    else if (!wanted && run) end();
  }

  /** Counts one more through `change`; the returned function takes it back, once. */
  function share(change: (by: number) => void): () => void {
    change(1);
    settle();
    let done = false;
    return () => {
      if (done) return;
      done = true;
      change(-1);
      settle();
    };
  }

  return {
    /** Starts the loop for one more caller; the returned function ends that caller's share. */
    start: (): (() => void) => share((by) => (users += by)),
    /**
     * Stops the loop until the returned function is called, whoever else wants it: nothing is
     * asked of the service meanwhile (while an account signs out, say).
     */
    hold: (): (() => void) => share((by) => (holds += by)),
    /** Brings a slow tick forward once the interval has become shorter. */
    hurry(): void {
      const current = run;
      if (!current || current.timer === undefined) return;
      const delay = work.interval();
      if (current.dueAt - Date.now() > delay) schedule(current, delay);
    },
  };
}
