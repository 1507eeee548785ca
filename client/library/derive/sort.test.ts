import { makeDrop } from '../../core/model/testing/makeDrop';
import { collationKey } from './collationKey';
import {
  DEFAULT_SORT,
  nextSort,
  parseSort,
  sortDrops,
  sortJob,
  type Sort,
  type SortColumn,
} from './sort';

const collator = new Intl.Collator('en', { sensitivity: 'base', numeric: true });
const categories = [
  { slug: 'food', name: 'Recipes', description: '', position: 0, autoArchive: false },
];
const ids = (sort: Sort, drops: ReturnType<typeof makeDrop>[]) =>
  sortDrops(drops, sort, { categories, collator }).map((drop) => drop.id);

describe('sorting', () => {
  const a = makeDrop({ id: 'a', title: 'item 10', savedAt: '2025-01-02T00:00:00Z', platform: 'x' });
  const b = makeDrop({
    id: 'b',
    title: 'Item 9',
    savedAt: '2025-01-03T00:00:00Z',
    platform: 'web',
  });
  const url = makeDrop({ id: 'c', url: 'https://aaa.example', savedAt: '2025-01-04T00:00:00Z' });
  const same = makeDrop({ id: 'd', title: 'ITEM 9', savedAt: '2025-01-01T00:00:00Z' });
  const twin = makeDrop({ id: 'e', title: 'item 9', savedAt: '2025-01-01T00:00:00Z' });
  const drops = [a, b, url, same, twin];

  test.each<[string, Sort, string[]]>([
    [
      'saved, newest first; equal times by id',
      { column: 'saved', direction: 'desc' },
      ['c', 'b', 'a', 'd', 'e'],
    ],
    ['saved, oldest first', { column: 'saved', direction: 'asc' }, ['d', 'e', 'a', 'b', 'c']],
    // Numeric, case-blind; equal keys newer first, then by id; URL titles last.
    ['title A to Z', { column: 'title', direction: 'asc' }, ['b', 'd', 'e', 'a', 'c']],
    [
      'title Z to A keeps URL titles last',
      { column: 'title', direction: 'desc' },
      ['a', 'b', 'd', 'e', 'c'],
    ],
    [
      'platform; ties newer first',
      { column: 'platform', direction: 'asc' },
      ['c', 'b', 'd', 'e', 'a'],
    ],
  ])('%s', (_name, sort, expected) => {
    expect(ids(sort, drops)).toEqual(expected);
  });

  test('author falls back to the handle, then to the member for agent drops', () => {
    const named = makeDrop({ id: 'n', author: { name: 'Zed', handle: 'aaa', avatarUrl: null } });
    const handle = makeDrop({ id: 'h', author: { name: null, handle: 'mia', avatarUrl: null } });
    const agent = makeDrop({
      id: 'g',
      slack: { channelId: 'agent', permalink: null },
      addedBy: { id: 'u', name: 'Bea', image: null },
    });
    const nobody = makeDrop({ id: 'z', addedBy: { id: 'u', name: 'Al', image: null } });
    expect(ids({ column: 'author', direction: 'asc' }, [nobody, named, handle, agent])).toEqual([
      'g',
      'h',
      'n',
      'z',
    ]);
  });

  test('categories by name, unknown slugs by slug', () => {
    const food = makeDrop({ id: 'f', categories: ['food'] });
    const misc = makeDrop({ id: 'm', categories: ['misc'] });
    const none = makeDrop({ id: 'x' });
    expect(ids({ column: 'categories', direction: 'desc' }, [none, misc, food])).toEqual([
      'f',
      'm',
      'x',
    ]);
  });
});

describe('sort cycle and stored sorts', () => {
  test('a column three times returns to saved, newest first', () => {
    const steps: SortColumn[] = ['title', 'title', 'title'];
    const seen = steps.reduce<Sort[]>(
      (list, column) => [...list, nextSort(list.at(-1) ?? DEFAULT_SORT, column)],
      [],
    );
    expect(seen).toEqual([
      { column: 'title', direction: 'asc' },
      { column: 'title', direction: 'desc' },
      DEFAULT_SORT,
    ]);
    expect(nextSort(DEFAULT_SORT, 'saved')).toEqual({ column: 'saved', direction: 'asc' });
    expect(nextSort({ column: 'saved', direction: 'asc' }, 'saved')).toEqual(DEFAULT_SORT);
  });

  test.each([
    ['title-asc', { column: 'title', direction: 'asc' }],
    ['categories-desc', { column: 'categories', direction: 'desc' }],
    ['title-up', DEFAULT_SORT],
    ['colour-asc', DEFAULT_SORT],
    ['title-asc-x', DEFAULT_SORT],
    [42, DEFAULT_SORT],
    [undefined, DEFAULT_SORT],
  ])('stored %s reads as %o', (text, expected) => {
    expect(parseSort(text)).toEqual(expected);
  });
});

describe('sorting a large list a slice at a time', () => {
  const random = (seed: number) => () => {
    seed = (seed * 1664525 + 1013904223) >>> 0;
    return seed / 2 ** 32;
  };

  test('keys compare as plain strings exactly as the collator compares the texts', () => {
    const next = random(7);
    const alphabet = ` aAbBzZ09_-.,:'"()!?&#$%/é01${'ü'}`;
    const text = () =>
      Array.from({ length: 1 + Math.floor(next() * 8) }, () =>
        alphabet.charAt(Math.floor(next() * alphabet.length)),
      ).join('');
    const texts = Array.from({ length: 400 }, text);
    const sign = (n: number) => Math.sign(n);
    for (let at = 1; at < texts.length; at += 1) {
      const [a, b] = [texts[at - 1] as string, texts[at] as string];
      const [keyA, keyB] = [collationKey(a, collator), collationKey(b, collator)];
      expect(keyA).not.toBeNull();
      const plain = (keyA as string) < (keyB as string) ? -1 : keyA === keyB ? 0 : 1;
      expect([a, b, plain]).toEqual([a, b, sign(collator.compare(a, b))]);
    }
    expect(collationKey('日本', collator)).toBeNull();
  });

  test('a sort stopped at every look at the clock ends as one done at once', () => {
    const next = random(3);
    const words = ['apple', 'Äpfel', '日記', 'item 10', 'item 9', '', 'zebra', 'Zoë'];
    const drops = Array.from({ length: 3000 }, (_, at) =>
      makeDrop({
        id: `d${at}`,
        title: `${words[Math.floor(next() * words.length)]} ${Math.floor(next() * 50)}`,
        savedAt: new Date(Date.UTC(2025, 0, 1) + Math.floor(next() * 500) * 60_000).toISOString(),
      }),
    );
    const sort: Sort = { column: 'title', direction: 'desc' };
    const job = sortJob(drops, sort, { categories, collator });
    let tasks = 0;
    while (!job.run(0)) tasks += 1;
    expect(tasks).toBeGreaterThan(10);
    const plain = [...drops].sort(
      (a, b) =>
        -collator.compare(a.title ?? '', b.title ?? '') ||
        (a.savedAt > b.savedAt ? -1 : a.savedAt < b.savedAt ? 1 : a.id < b.id ? -1 : 1),
    );
    expect(job.result?.map((drop) => drop.id)).toEqual(plain.map((drop) => drop.id));
  });
});
