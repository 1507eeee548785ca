import { createChanges, type Changes } from '../changes/createChanges';
import { createLibrary, type Library } from './createLibrary';

/** The client's one library: every part of the client changes it through these operations. */
export const library = createLibrary();

/** The changes to the drops of the client's one library. */
export const changes = createChanges(library);

const others = new WeakMap<Library, Changes>([[library, changes]]);

/** The changes of a library: the client's own, or one made for another (tests, benchmarks). */
export function changesOf(of: Library): Changes {
  let found = others.get(of);
  if (!found) {
    found = createChanges(of);
    others.set(of, found);
  }
  return found;
}
