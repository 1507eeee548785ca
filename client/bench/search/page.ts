// The page side of the local-search benchmark: a library store of generated drops searched as
// the user types, beside a plain substring scan of the same folded fields and beside MiniSearch
// indexing the same fields. Every figure is milliseconds measured on the page's own thread.
import MiniSearch from 'minisearch';
import { nextTask } from '../../core/sync/slices';
import type { Drop } from '../../core/model/drop';
import { createSearcher, fold, parse } from '../../library/search';
import { createLibrary } from '../../library/store/createLibrary';
import { watchTasks } from '../watchTasks';
import { searchableDrops } from './searchableDrops';

/** Results the palette shows. */
const PALETTE = 30;

let drops: Drop[] = [];
let library = createLibrary();
// The palette searches all drops with its own searcher, as the list does with the store's.
const palette = createSearcher();

function time(run: () => unknown): number {
  const start = performance.now();
  run();
  return performance.now() - start;
}

/**
 * Generates the drops and loads them into a fresh library store, its list shown as it is before
 * anyone types; nothing folded yet.
 */
function prepare(count: number): { count: number } {
  drops = searchableDrops(count);
  library = createLibrary();
  library.access.write({
    load: 'ready',
    byId: new Map(drops.map((drop) => [drop.id, drop])),
    drops,
    serverTime: new Date().toISOString(),
  });
  listKeystroke('');
  return { count: drops.length };
}

/** A keystroke in the header's search box: the query set and the list worked out again. */
function listKeystroke(query: string): number {
  library.setQuery(query);
  return library.select.visible(library.store.getState()).length;
}

/** Waits until the list's ranking is done (tasks run meanwhile); answers the list's length. */
async function listSettled(query: string): Promise<number> {
  await nextTask();
  while (library.store.getState().searching) await nextTask();
  return listKeystroke(query);
}

/**
 * A keystroke in the palette: its own ranking of every drop, and the first 30 of it, once the
 * ranking is done; answers how many it shows.
 */
async function paletteSettled(query: string): Promise<number> {
  let ranked = palette.tryRank(drops, query);
  if (!ranked) {
    await palette.prepare(drops, query);
    ranked = palette.tryRank(drops, query);
  }
  return ranked?.slice(0, PALETTE).length ?? 0;
}

/**
 * A keystroke in the list from the key until its ranked list is there: the time that took, the
 * key's own task, and the longest task the page ran meanwhile.
 */
async function listTyped(query: string) {
  const stop = watchTasks();
  const start = performance.now();
  const key = time(() => listKeystroke(query));
  const shown = await listSettled(query);
  const total = performance.now() - start;
  return { total, key, shown, longestTask: stop() };
}

/** The same for a keystroke in the palette. */
async function paletteTyped(query: string) {
  const stop = watchTasks();
  const start = performance.now();
  await paletteSettled(query);
  const total = performance.now() - start;
  return { total, longestTask: stop() };
}

/** The first keystroke on drops never searched: nothing folded yet. */
function coldKeystroke(query: string) {
  return listTyped(query);
}

/** The first query with a word found nowhere: the vocabulary is made, a slice per task. */
async function coldVocabulary(query: string) {
  listKeystroke('');
  return listTyped(query);
}

// The plain scan's own copy of the folded fields, made once, as the search's entries are.
let plainFields: string[][] = [];

function foldPlainFields(): number {
  return time(() => {
    plainFields = drops.map((drop) =>
      [
        drop.title ?? '',
        drop.tags.join('\n'),
        [drop.author?.name, drop.author?.handle].filter(Boolean).join('\n'),
        drop.summary ?? '',
        drop.note ?? '',
        drop.text ?? '',
        drop.categories.join('\n'),
        [drop.url, drop.originalUrl].filter(Boolean).join('\n'),
        drop.platform,
      ].map(fold),
    );
  });
}

/** The baseline: every include word in some field, no exclude word in any. */
function plainScan(query: string): number {
  const { include, exclude } = parse(query);
  let found = 0;
  for (const fields of plainFields) {
    if (exclude.some((word) => fields.some((field) => field.includes(word)))) continue;
    if (include.every((word) => fields.some((field) => field.includes(word)))) found += 1;
  }
  return found;
}

let mini: MiniSearch | null = null;
const MINI_FIELDS = ['title', 'tags', 'author', 'summary', 'note', 'text', 'categories', 'url'];

function indexMiniSearch(): number {
  return time(() => {
    mini = new MiniSearch({
      fields: [...MINI_FIELDS, 'platform'],
      processTerm: (term) => fold(term),
    });
    mini.addAll(
      drops.map((drop) => ({
        id: drop.id,
        title: drop.title ?? '',
        tags: drop.tags.join(' '),
        author: [drop.author?.name, drop.author?.handle].filter(Boolean).join(' '),
        summary: drop.summary ?? '',
        note: drop.note ?? '',
        text: drop.text ?? '',
        categories: drop.categories.join(' '),
        url: [drop.url, drop.originalUrl].filter(Boolean).join(' '),
        platform: drop.platform,
      })),
    );
  });
}

const BOOST = {
  title: 12,
  tags: 9,
  author: 7,
  summary: 5,
  note: 4,
  text: 3,
  categories: 3,
  url: 2,
};

/** MiniSearch as a palette would use it: prefix and typo tolerant, every word required. */
function miniSearch(query: string): number {
  const results = (mini as MiniSearch).search(query, {
    prefix: true,
    fuzzy: 0.2,
    combineWith: 'AND',
    boost: BOOST,
  });
  results.slice(0, PALETTE);
  return results.length;
}

/**
 * Each keystroke of a sequence, typed in order, measured one way: `search` types in the list
 * and then in the palette (their caches stay as typing leaves them; only the query differs from
 * the one before), `plain` runs the plain scan, `mini` MiniSearch. Each way is a pass of its
 * own, so that no way's garbage is collected in another's time.
 */
async function typeSequence(sequence: string[], way: 'search' | 'plain' | 'mini') {
  const figures = [];
  for (const query of sequence) {
    if (way === 'plain') figures.push({ query, plain: time(() => plainScan(query)) });
    else if (way === 'mini') figures.push({ query, mini: time(() => miniSearch(query)) });
    else {
      const list = await listTyped(query);
      const inPalette = await paletteTyped(query);
      figures.push({
        query,
        shown: list.shown,
        list: list.total,
        key: list.key,
        palette: inPalette.total,
        longestTask: Math.max(list.longestTask, inPalette.longestTask),
      });
    }
  }
  return figures;
}

const steps = {
  prepare,
  coldKeystroke,
  coldVocabulary,
  foldPlainFields,
  indexMiniSearch,
  typeSequence,
};

// Steps can outlast a driver's script timeout: one is started, and its answer asked for until
// it is there.
let answer: { value: unknown } | { error: string } | null = null;

function start(name: keyof typeof steps, args: unknown[]): void {
  answer = null;
  const step = steps[name] as (...values: unknown[]) => unknown;
  Promise.resolve()
    .then(() => step(...args))
    .then(
      (value) => (answer = { value }),
      (error: unknown) => (answer = { error: String(error) }),
    );
}

Object.assign(window, { searchBench: { start, result: () => answer } });
