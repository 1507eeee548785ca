/** The filled Phosphor icons the picker offers, with what the search reads. */
export interface IconSet {
  /** Names in the set's order. */
  names: readonly string[];
  /** For each name: the name, then its keywords, lower-case and blank-separated. */
  words: readonly string[];
  /** The inside of an icon's 256-unit SVG drawing, or undefined for a name not in the set. */
  body(name: string): string | undefined;
}

let loading: Promise<IconSet> | null = null;
let loaded: IconSet | null = null;

/** The set when it has been loaded, so that later drawings need not wait. */
export const loadedIconSet = (): IconSet | null => loaded;

/** The set is a chunk of its own, fetched from the app's own assets on first use. */
export function loadIconSet(): Promise<IconSet> {
  loading ??= import('./phosphorFill').then((chunk) => (loaded = chunk.phosphorFill()));
  // A failed load is tried again next time rather than kept.
  loading.catch(() => {
    loading = null;
  });
  return loading;
}
