import { createLibrarySync } from '../../core/sync/librarySync';
import { EMPTY_FILTERS } from '../../library/derive/filters';
import { DEFAULT_SORT } from '../../library/derive/sort';
import { createLibrary } from '../../library/store/createLibrary';
import { changesOf } from '../../library/store/libraryInstance';
import type { Drop } from '../../core/model/drop';
import { watchTasks } from '../watchTasks';
import { BENCH_CATEGORIES, generateDrops } from './generateDrops';
import { measureDerivations } from './measure';
import { mountLibrary } from './mountLibrary';

// A page of its own for the library under load: a store of generated drops, the real screen,
// and the actions a user takes on it, each measured by the longest task it costs the page.
const count = Number(new URLSearchParams(window.location.search).get('n') ?? '100000');
// One drop in five carries the tag the rename action renames.
let renamedTag = 'bench-renamed';
const drops = generateDrops(count).map((drop, n) =>
  n % 5 === 0 ? { ...drop, tags: [...drop.tags, renamedTag] } : drop,
);
const library = createLibrary();
library.access.write({
  load: 'ready',
  byId: new Map(drops.map((drop) => [drop.id, drop])),
  drops,
  categories: BENCH_CATEGORIES,
  serverTime: new Date().toISOString(),
});

// A service that answers at once: the same drops, as a new list each time, and no changes since.
const instantService = {
  listDrops: async (query?: { updatedSince?: string }) =>
    query?.updatedSince
      ? { drops: [], serverTime: query.updatedSince, deletedIds: [] }
      : { drops: [...drops], serverTime: new Date().toISOString(), deletedIds: [] },
  listCategories: async () => BENCH_CATEGORIES,
  listProjects: async () => [],
  status: async () => null,
  sync: async () => null,
};

// Changes answered as soon as can be, as the service would answer them: in a task of their own,
// as an answer from the network always comes. What they send is counted.
let sent = 0;
const send = () => {
  sent += 1;
  return new Promise((done) => setTimeout(done, 0));
};
const answerAs = (ids: readonly string[]) => ({
  drops: ids
    .map((id) => library.access.read().byId.get(id))
    .filter((drop): drop is Drop => drop !== undefined)
    .map((drop) => ({ ...drop, updatedAt: new Date().toISOString() })),
});
const changes = changesOf(library);
changes.configure({
  client: {
    updateDrop: async (id: string) => {
      await send();
      return answerAs([id]).drops[0];
    },
    bulkUpdate: async ({ ids }: { ids: string[] }) => {
      await send();
      return answerAs(ids);
    },
    bulkDelete: async () => {
      await send();
    },
    bulkRestore: async ({ ids }: { ids: string[] }) => {
      await send();
      return answerAs(ids);
    },
    purgeDrops: async () => {
      await send();
    },
    renameTag: async ({ to }: { from: string; to: string }) => {
      await send();
      const { drops: held } = library.access.read();
      return answerAs(held.filter((drop) => drop.tags.includes(to)).map((drop) => drop.id));
    },
    reprocessDrop: async () => null,
    dropNote: async () => null,
    createDrop: async () => null,
  },
});
/** The first `n` drops of the list as shown. */
const firstShown = (n: number) => library.select.visibleIds(library.store.getState()).slice(0, n);

const frame = () => new Promise<void>((done) => requestAnimationFrame(() => done()));
const frames = async (n: number) => {
  for (let at = 0; at < n; at += 1) await frame();
};
/** Waits until the list shown is the one the store's state asks for, and it is drawn. */
const settled = async () => {
  await library.access.prepare?.({});
  await frames(3);
};
const scroller = () => document.querySelector('.list-area__scroll') as HTMLElement;

/** Scrolls the list down `steps` times by `by` pixels, one step a frame. */
async function scroll(steps: number, by: number): Promise<void> {
  for (let step = 0; step < steps; step += 1) {
    scroller().scrollTop += by;
    await frame();
  }
  await frames(3);
}

/** The actions, each from the screen as it was first shown: the list, newest first, at the top. */
const ACTIONS: Record<string, { before?(): void; act(): Promise<void> }> = {
  'show the list': {
    // Loaded as the app loads it into an empty library: the service's list read in, indexed and
    // shown.
    before: () =>
      library.access.write({ load: 'idle', drops: [], byId: new Map(), serverTime: null }),
    act: async () => {
      await createLibrarySync({
        client: instantService,
        store: library.access,
        reportWriteFailure: () => undefined,
        pollingDisabled: () => true,
      }).refresh();
      await settled();
    },
  },
  'scroll the list': { act: () => scroll(60, 2400) },
  'change the view': {
    act: async () => {
      library.openView('platform:youtube');
      await settled();
      library.openView('all');
      await settled();
    },
  },
  'filter by two platforms': {
    act: async () => {
      library.setFilters({
        ...EMPTY_FILTERS,
        rules: [
          { id: 'p', type: 'rule', path: 'platform', operator: 'is', value: ['x', 'reddit'] },
        ],
      });
      await settled();
    },
  },
  'sort by title': {
    act: async () => {
      library.setSort({ column: 'title', direction: 'asc' });
      await settled();
    },
  },
  'sort by title, Z to A': {
    act: async () => {
      library.setSort({ column: 'title', direction: 'desc' });
      await settled();
    },
  },
  search: {
    act: async () => {
      for (const query of ['d', 'de', 'des', 'design']) {
        library.setQuery(query);
        await frame();
      }
      await settled();
    },
  },
  'a bulk change of 500 drops': {
    act: async () => {
      await changes.toggleFavorite(firstShown(500));
      await settled();
    },
  },
  'a single write': {
    act: async () => {
      const [id] = firstShown(1);
      if (id) await changes.updateDrop(id, { title: `Renamed ${Date.now()}` });
      await settled();
    },
  },
  'delete 500 drops and undo': {
    act: async () => {
      changes.deleteDrops(firstShown(500));
      await settled();
      await changes.undo();
      await settled();
    },
  },
  'rename a tag on one drop in five': {
    act: async () => {
      const to = `bench-renamed-${Date.now()}`;
      const started = performance.now();
      const renaming = changes.renameTag(renamedTag, to);
      localPass = performance.now() - started;
      renamedTag = to;
      await renaming;
      await settled();
    },
  },
  'show the gallery': {
    act: async () => {
      library.setLayout('gallery');
      await settled();
      await scroll(30, 3000);
    },
  },
};

/** Puts the screen back as it was first shown. */
async function reset(): Promise<void> {
  library.clearFilters();
  library.setSort(DEFAULT_SORT);
  library.setLayout('table');
  library.openView('all');
  await settled();
  scroller().scrollTop = 0;
  await frames(2);
}

let result: number | null = null;
/** The rename's local pass (ms): the drops changed in the store, before the request goes. */
let localPass: number | null = null;
let lastSent = 0;
let derived: ReturnType<typeof measureDerivations> | null = null;

declare global {
  interface Window {
    __bench: {
      library: typeof library;
      actions: string[];
      /** Starts an action; `result` answers its longest task once it is done. */
      start(name: string): void;
      result(): number | null;
      /** The requests the last action sent. */
      sent(): number;
      /** The local pass of the last action that has one, in ms. */
      localPass(): number | null;
      /** Starts measuring the derivations; `derived` answers them once they are done. */
      derive(): void;
      derived(): ReturnType<typeof measureDerivations> | null;
    };
  }
}

window.__bench = {
  library,
  actions: Object.keys(ACTIONS),
  start(name) {
    result = null;
    localPass = null;
    const action = ACTIONS[name];
    if (!action) throw new Error(`no action ${name}`);
    void (async () => {
      await reset();
      action.before?.();
      await frames(5);
      sent = 0;
      const stop = watchTasks();
      await action.act();
      result = stop();
      lastSent = sent;
    })();
  },
  result: () => result,
  sent: () => lastSent,
  localPass: () => localPass,
  derive() {
    derived = null;
    // In a task of its own: the driver's call answers at once, and the figures are asked for.
    setTimeout(() => (derived = measureDerivations(drops, BENCH_CATEGORIES)), 0);
  },
  derived: () => derived,
};

mountLibrary(library);
