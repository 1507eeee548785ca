import type { Drop } from '../../core/model/drop';
import type { FileKind } from '../../core/model/fileRules';
import { dropExtension, dropFileKind, dropType, siteHost, type DropType } from './dropType';
import { displayTitle, type DisplayTitle } from './title';

/** What the library derives from one drop; a new drop object gets new facts. */
export interface DropFacts {
  readonly type: DropType;
  readonly fileKind: FileKind | null;
  readonly ext: string | null;
  readonly title: DisplayTitle;
  readonly site: string | null;
  /** `savedAt` in milliseconds. */
  readonly savedMs: number;
}

const UNSET = Symbol('unset');

// Each fact is worked out the first time it is read: counting files must not parse every URL.
class LazyFacts implements DropFacts {
  #type: DropType | typeof UNSET = UNSET;
  #fileKind: FileKind | null | typeof UNSET = UNSET;
  #ext: string | null | typeof UNSET = UNSET;
  #title: DisplayTitle | typeof UNSET = UNSET;
  #site: string | null | typeof UNSET = UNSET;
  #savedMs: number | typeof UNSET = UNSET;

  constructor(private readonly drop: Drop) {}

  get type(): DropType {
    if (this.#type === UNSET) this.#type = dropType(this.drop);
    return this.#type;
  }
  get fileKind(): FileKind | null {
    if (this.#fileKind === UNSET) this.#fileKind = dropFileKind(this.drop);
    return this.#fileKind;
  }
  get ext(): string | null {
    if (this.#ext === UNSET) this.#ext = dropExtension(this.drop);
    return this.#ext;
  }
  get title(): DisplayTitle {
    if (this.#title === UNSET) this.#title = displayTitle(this.drop);
    return this.#title;
  }
  get site(): string | null {
    if (this.#site === UNSET) this.#site = siteHost(this.drop);
    return this.#site;
  }
  get savedMs(): number {
    if (this.#savedMs === UNSET) this.#savedMs = Date.parse(this.drop.savedAt);
    return this.#savedMs;
  }
}

const facts = new WeakMap<Drop, LazyFacts>();

/** A drop's facts, made once per drop object. */
export function dropFacts(drop: Drop): DropFacts {
  let known = facts.get(drop);
  if (!known) {
    known = new LazyFacts(drop);
    facts.set(drop, known);
  }
  return known;
}
