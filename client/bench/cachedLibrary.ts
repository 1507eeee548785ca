// What the benchmarks that open a library from the cache share: where the cached list is kept,
// as the app keeps a user's, and a service that answers at once with nothing new, so that only
// the cache, the store and the page count.
import type { ServiceClient } from '../core/api/serviceClient';

/** The database a benchmark page keeps its cache in. */
export const BENCH_CACHE = 'tessel-cache-bench';
export const BENCH_USER = 'bench-user';
const WORKSPACE = {
  id: 'w1',
  name: 'Bench',
  slug: 'bench',
  logo: null,
  personal: true,
  role: 'owner',
};
export const BENCH_LIST_KEY = `${BENCH_USER}:${WORKSPACE.id}:drops`;

export const instantService = {
  listWorkspaces: async () => ({ workspaces: [WORKSPACE], activeId: WORKSPACE.id }),
  listDrops: async (query?: { updatedSince?: string }) => ({
    drops: [],
    serverTime: query?.updatedSince ?? '2025-01-01T00:00:00.000Z',
    deletedIds: [],
  }),
  listCategories: async () => [],
  listProjects: async () => [],
  status: async () => null,
  sync: async () => null,
} as unknown as ServiceClient;
