import type { ServiceClient } from '../../core/api/serviceClient';
import type { Drop } from '../../core/model/drop';
import { replaceDrops } from '../changes/storeDrops';
import type { WriteBookkeeping } from '../../core/sync/writeBookkeeping';
import type { Library } from '../store/createLibrary';

/**
 * The quiet write of opening an unread drop: read at once here, then told to the service; a
 * failure only takes the local change back, with no notice.
 */
export function createMarkReviewed(
  library: Library,
  client: Pick<ServiceClient, 'updateDrop'>,
  writes: Pick<WriteBookkeeping, 'beginWrite' | 'endWrite'>,
) {
  return (id: string): void => {
    const before = library.access.read().byId.get(id);
    if (!before || before.reviewedAt !== null) return;
    const local: Drop = { ...before, reviewedAt: new Date().toISOString() };
    replaceDrops(library, [local]);
    writes.beginWrite(id);
    client
      .updateDrop(id, { reviewed: true })
      .then((answer) => {
        if (answer && library.access.read().byId.get(id) === local) replaceDrops(library, [answer]);
      })
      .catch(() => {
        if (library.access.read().byId.get(id) === local) replaceDrops(library, [before]);
      })
      .finally(() => writes.endWrite(id));
  };
}
