import type { Library } from '../store/createLibrary';
import { library as clientLibrary } from '../store/libraryInstance';

/** Asks for the search palette: the store's search request rises, and the palette opens on it. */
export function openPalette(library: Library = clientLibrary): void {
  library.requestSearch();
}
