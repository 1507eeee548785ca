import { createLibrary } from './createLibrary';

/** The client's one library: every part of the client changes it through these operations. */
export const library = createLibrary();
