import { createChanges } from '../changes/createChanges';
import { createLibrary } from './createLibrary';

/** The client's one library: every part of the client changes it through these operations. */
export const library = createLibrary();

/** The changes to the drops of the client's one library. */
export const changes = createChanges(library);
