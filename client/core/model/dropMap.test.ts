import { describe, expect, test, vi } from 'vitest';
import type { Drop } from './drop';
import { changedDropMap } from './dropMap';
import { makeDrop } from './testing/makeDrop';

const contents = (map: ReadonlyMap<string, Drop>) =>
  [...map].map(([id, drop]) => [id, drop.title] as const).sort(([a], [b]) => (a < b ? -1 : 1));

describe('the drops by id', () => {
  test('each version holds what a plain map would, and earlier versions stay as they were', () => {
    vi.useFakeTimers();
    try {
      // Enough different drops changed that the differences are folded, more than once.
      let seed = 7;
      const random = (n: number) => (seed = (seed * 48271) % 2147483647) % n;
      const start = Array.from({ length: 2000 }, (_, n) => makeDrop({ id: `d${n}`, title: 't0' }));
      let map: ReadonlyMap<string, Drop> = new Map(start.map((drop) => [drop.id, drop]));
      let plain = new Map(map);
      let folds = 0;
      const versions: [ReadonlyMap<string, Drop>, ReturnType<typeof contents>][] = [];
      for (let step = 0; step < 8000; step += 1) {
        const put = Array.from({ length: random(4) }, () =>
          makeDrop({ id: `d${random(2600)}`, title: `t${step}` }),
        );
        const remove = Array.from({ length: random(3) }, () => `d${random(2600)}`);
        map = changedDropMap(map, put, remove);
        plain = new Map(plain);
        for (const drop of put) plain.set(drop.id, drop);
        for (const id of remove) plain.delete(id);
        if (step % 400 === 0) versions.push([map, contents(map)]);
        if (step % 7 === 0 && vi.getTimerCount() > 0) {
          folds += 1;
          vi.runAllTimers();
        }
        expect(map.size).toBe(plain.size);
        const probe = `d${random(2600)}`;
        expect([map.has(probe), map.get(probe)]).toEqual([plain.has(probe), plain.get(probe)]);
      }
      expect(folds).toBeGreaterThan(1);
      expect(contents(map)).toEqual(contents(plain));
      expect([...map.keys()].sort()).toEqual([...plain.keys()].sort());
      for (const [version, held] of versions) expect(contents(version)).toEqual(held);
    } finally {
      vi.useRealTimers();
    }
  });
});
