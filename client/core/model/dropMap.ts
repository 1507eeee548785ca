import type { Drop } from './drop';

/** A drop taken out: marks its id in a version's differences. */
const GONE = undefined;

/** Differences a version may gather, at least, before they are folded into a flat map. */
const MIN_FOLD = 2048;

/**
 * The store's drops by id, replaced whole on every change. A library holds 100,000 drops and a
 * change touches a few: each version shares a flat map with the one it came from and holds only
 * its own differences, so a change costs what it changes. The differences are folded into a new
 * flat map, in a task of their own, once they are many.
 */
class DropMap implements ReadonlyMap<string, Drop> {
  constructor(
    private base: ReadonlyMap<string, Drop>,
    private changes: ReadonlyMap<string, Drop | typeof GONE>,
    readonly size: number,
  ) {}

  get(id: string): Drop | undefined {
    return this.changes.has(id) ? this.changes.get(id) : this.base.get(id);
  }

  has(id: string): boolean {
    return this.changes.has(id) ? this.changes.get(id) !== GONE : this.base.has(id);
  }

  *entries(): MapIterator<[string, Drop]> {
    for (const entry of this.base) if (!this.changes.has(entry[0])) yield entry;
    for (const [id, drop] of this.changes) if (drop !== GONE) yield [id, drop];
  }

  *keys(): MapIterator<string> {
    for (const [id] of this.entries()) yield id;
  }

  *values(): MapIterator<Drop> {
    for (const [, drop] of this.entries()) yield drop;
  }

  [Symbol.iterator](): MapIterator<[string, Drop]> {
    return this.entries();
  }

  forEach(call: (drop: Drop, id: string, map: ReadonlyMap<string, Drop>) => void): void {
    for (const [id, drop] of this.entries()) call(drop, id, this);
  }

  /** The base and differences of this version, for the next one to start from. */
  parts(): [ReadonlyMap<string, Drop>, ReadonlyMap<string, Drop | typeof GONE>] {
    return [this.base, this.changes];
  }

  /** Folds the differences into a flat map; what the map holds stays the same. */
  fold(): void {
    if (this.changes.size === 0) return;
    // Copying a plain map whole is the engine's own fast path; the differences then go in.
    const flat = new Map(this.base);
    for (const [id, drop] of this.changes) {
      if (drop === GONE) flat.delete(id);
      else flat.set(id, drop);
    }
    this.base = flat;
    this.changes = new Map();
  }
}

let folding: DropMap | null = null;

/** Folds the latest version that gathered many differences, after the task that made it. */
function foldLater(map: DropMap): void {
  if (folding === null) {
    setTimeout(() => {
      folding?.fold();
      folding = null;
    }, 0);
  }
  folding = map;
}

/**
 * `map` with `put` set (a drop replaces the one of its id) and the drops of `remove` taken
 * out, as a new map; `map` itself stays as it was.
 */
export function changedDropMap(
  map: ReadonlyMap<string, Drop>,
  put: Iterable<Drop>,
  remove: Iterable<string> = [],
): ReadonlyMap<string, Drop> {
  const [base, before] = map instanceof DropMap ? map.parts() : [map, new Map()];
  const changes = new Map(before);
  let size = map.size;
  for (const drop of put) {
    if (!map.has(drop.id) && !(changes.has(drop.id) && changes.get(drop.id) !== GONE)) size += 1;
    changes.set(drop.id, drop);
  }
  for (const id of remove) {
    const held = changes.has(id) ? changes.get(id) !== GONE : base.has(id);
    if (!held) continue;
    size -= 1;
    changes.set(id, GONE);
  }
  const next = new DropMap(base, changes, size);
  if (changes.size >= Math.max(MIN_FOLD, base.size / 8)) foldLater(next);
  return next;
}
