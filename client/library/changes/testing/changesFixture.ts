import type { Drop } from '../../../core/model/drop';
import type { Category, Project } from '../../../core/model/library';
import { createLibrarySync } from '../../../core/sync/librarySync';
import { createServiceDouble, type ServiceDouble } from '../../../core/sync/testing/serviceDouble';
import { createLibrary } from '../../store/createLibrary';
import { createChanges } from '../createChanges';
import type { LibraryNotice } from '../notices';

export const uid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;

/**
 * A library with its changes over the service double, loaded with `count` drops (and the given
 * categories and projects); the notices it shows are collected in order.
 */
export async function setup(
  count: number,
  fields: (n: number) => Partial<Drop> = () => ({}),
  lists: { categories?: Category[]; projects?: Project[] } = {},
) {
  const service = createServiceDouble();
  service.setLists(lists);
  const ids = Array.from({ length: count }, (_, n) => uid(n));
  ids.forEach((id, n) => service.put(id, fields(n)));
  const library = createLibrary();
  const sync = createLibrarySync({
    client: service.client,
    store: library.access,
    reportWriteFailure: () => undefined,
  });
  library.configure({ listTrash: async () => (await service.client.listTrash())?.drops ?? [] });
  const changes = createChanges(library);
  changes.configure({
    client: service.client,
    writes: sync.writes,
    boost: sync.boost,
    writeText: async () => undefined,
  });
  const shown: LibraryNotice[] = [];
  changes.notices.subscribe((event) => {
    if (event.kind === 'show') shown.push(event.notice);
  });
  await sync.refresh();
  const drop = (id: string) => library.access.read().byId.get(id) as Drop;
  return { service, ids, library, sync, changes, shown, drop };
}

/** The bodies of the requests sent to a path, in order. */
export function bodies(service: ServiceDouble, line: string) {
  return service.sent.filter((request) => request.line === line).map((request) => request.body);
}
