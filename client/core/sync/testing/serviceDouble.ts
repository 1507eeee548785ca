import type { Fetch } from '../../api/authorisedFetch';
import { createServiceClient } from '../../api/serviceClient';
import type { Drop } from '../../model/drop';
import type { Category, Project } from '../../model/library';
import type { Status } from '../../model/status';
import type { Workspace, WorkspaceList } from '../../model/workspace';
import { makeDrop as plainDrop } from '../../model/testing/makeDrop';

export const SERVICE = 'https://api.tessel.test/api/tessel';

const EPOCH = Date.UTC(2025, 0, 1);
const stamp = (tick: number) => new Date(EPOCH + tick * 1000).toISOString();

/** A drop as the service double keeps it: unread, saved at the double's epoch. */
export function makeDrop(id: string, change: Partial<Drop> = {}): Drop {
  return plainDrop({
    id,
    url: `https://example.com/${id}`,
    title: `Drop ${id}`,
    reviewedAt: null,
    savedAt: stamp(0),
    updatedAt: stamp(0),
    slack: { channelId: 'web', permalink: null },
    ...change,
  });
}

export function makeStatus(change: Partial<Status> = {}): Status {
  return {
    workspace: { id: 'w1', name: 'Mine' },
    sync: {
      running: false,
      phase: 'idle',
      done: 0,
      total: 0,
      lastError: null,
      lastSyncAt: null,
    },
    slack: null,
    configured: { slackApp: true, agents: false },
    pending: 0,
    ...change,
  };
}

export function makeWorkspace(id: string, personal = true): Workspace {
  return { id, name: id, slug: id, logo: null, personal, role: 'owner' };
}

type Fields = Record<string, unknown>;

export interface SentRequest {
  line: string;
  body: unknown;
  /** The workspace the request named. */
  workspace: string | null;
}

const union = (list: string[], added: unknown) => [
  ...list,
  ...(added as string[]).filter((item) => !list.includes(item)),
];
const without = (list: string[], removed: unknown) =>
  list.filter((item) => !(removed as string[]).includes(item));

/** A drop patch or bulk patch applied as the service applies it, for the fields tests use. */
function patched(drop: Drop, patch: Fields, now: string): Partial<Drop> {
  const next: Fields = {};
  for (const key of ['title', 'note', 'favorite', 'archived', 'tags', 'categories']) {
    if (key in patch) next[key] = patch[key];
  }
  if ('pinned' in patch) next.pinnedAt = patch.pinned ? now : null;
  if ('reviewed' in patch) next.reviewedAt = patch.reviewed ? (drop.reviewedAt ?? now) : null;
  if (patch.addTags) next.tags = union(drop.tags, patch.addTags);
  if (patch.removeTags) next.tags = without(drop.tags, patch.removeTags);
  if (patch.addCategories) next.categories = union(drop.categories, patch.addCategories);
  if (patch.removeCategories) next.categories = without(drop.categories, patch.removeCategories);
  if (patch.addToProject) next.projectIds = union(drop.projectIds, [patch.addToProject]);
  if (patch.removeFromProject)
    next.projectIds = without(drop.projectIds, [patch.removeFromProject]);
  return next as Partial<Drop>;
}

/**
 * The service's drop, list, status and workspace routes kept in memory behind a fetch, so the
 * real service client runs against it under fake timers. Drops change with a change stamp, as
 * at the real service, and a delta returns what changed after its cursor.
 */
export function createServiceDouble() {
  let clock = 1;
  const drops = new Map<string, Drop>();
  const deletions = new Map<string, string>();
  const trash = new Map<string, Drop>();
  let categories: Category[] = [];
  let projects: Project[] = [];
  let status = makeStatus();
  let workspaces: WorkspaceList = { workspaces: [makeWorkspace('w1')], activeId: 'w1' };
  let offline = false;
  const requests: string[] = [];
  const sent: SentRequest[] = [];
  const refusals = new Map<string, { status: number; error: string }>();
  const held: { match: string; release: () => void; arrived: () => void }[] = [];

  /** The active workspace, as the service reports it in the status. */
  function active(): Status['workspace'] {
    const id = workspaces.activeId ?? workspaces.workspaces[0]?.id ?? status.workspace.id;
    const found = workspaces.workspaces.find((entry) => entry.id === id);
    return { id, name: found?.name ?? status.workspace.name };
  }

  function put(id: string, change: Partial<Drop> = {}): Drop {
    clock += 1;
    const drop = makeDrop(id, { ...drops.get(id), ...change, updatedAt: stamp(clock) });
    drops.set(id, drop);
    deletions.delete(id);
    return drop;
  }

  function remove(id: string): void {
    clock += 1;
    drops.delete(id);
    deletions.set(id, stamp(clock));
  }

  /** The drop writes: each id the workspace has is written, others are skipped. */
  function write(method: string, path: string, body: Fields): Response | null {
    const ids = (body.ids as string[] | undefined)?.filter((id) => drops.has(id) || trash.has(id));
    const single = /^\/drops\/([^/]+)$/.exec(path);
    if (method === 'PATCH' && single) {
      const id = decodeURIComponent(single[1] as string);
      const drop = drops.get(id);
      if (!drop) return Response.json({ error: 'not_found' }, { status: 404 });
      return Response.json(put(id, patched(drop, body, stamp(clock + 1))));
    }
    if (method !== 'POST' || !ids) return null;
    const live = ids.filter((id) => drops.has(id));
    if (path === '/drops/bulk') {
      const patch = body.patch as Fields;
      return Response.json({
        drops: live.map((id) => put(id, patched(drops.get(id) as Drop, patch, stamp(clock + 1)))),
      });
    }
    if (path === '/drops/bulk-delete') {
      for (const id of live) {
        trash.set(id, { ...(drops.get(id) as Drop), deletedAt: stamp(clock + 1) });
        remove(id);
      }
      return new Response(null, { status: 204 });
    }
    if (path === '/drops/bulk-restore') {
      const back = ids.filter((id) => trash.has(id));
      const restored = back.map((id) => put(id, { ...trash.get(id), deletedAt: null }));
      for (const id of back) trash.delete(id);
      return Response.json({ drops: restored });
    }
    if (path === '/drops/bulk-purge') {
      for (const id of ids) trash.delete(id);
      return new Response(null, { status: 204 });
    }
    return null;
  }

  const retagged = (list: string[], from: string, to: string | null) =>
    [...new Set(list.map((tag) => (tag === from ? to : tag)))].filter(
      (tag): tag is string => tag !== null,
    );

  /** The routes of tags, categories and projects. */
  function organise(method: string, path: string, body: Fields): Response | null {
    const line = `${method} ${path}`;
    if (line === 'POST /tags/rename' || line === 'POST /tags/delete') {
      const from = (body.from ?? body.tag) as string;
      const to = (body.to ?? null) as string | null;
      const carrying = [...drops.values()].filter((drop) => drop.tags.includes(from));
      return Response.json({
        drops: carrying.map((drop) =>
          put(drop.id, {
            tags: retagged(drop.tags, from, to),
            aiTags: retagged(drop.aiTags, from, to),
          }),
        ),
      });
    }
    if (line === 'PUT /categories') {
      categories = body.categories as Category[];
      return Response.json({ categories });
    }
    if (line === 'POST /projects') {
      const project = { id: `p${projects.length + 1}`, color: null, ...body } as Project;
      projects = [...projects, { ...project, position: projects.length }];
      return Response.json(projects.at(-1));
    }
    const one = /^\/projects\/([^/]+)$/.exec(path);
    const found = one && projects.find((project) => project.id === one[1]);
    if (!found) return null;
    if (method === 'DELETE') {
      projects = projects.filter((project) => project !== found);
      return new Response(null, { status: 204 });
    }
    const changed = { ...found, ...body } as Project;
    projects = projects.map((project) => (project === found ? changed : project));
    return Response.json(changed);
  }

  function answer(method: string, path: string, body: unknown, tagged: string | null): Response {
    const url = new URL(path, 'http://x');
    const json = (value: unknown) => Response.json(value);
    // As at the service: a request tagged with a workspace that is no longer active is refused,
    // except where the route names its workspace itself or only reports the active one.
    const checked = !url.pathname.startsWith('/workspaces') && url.pathname !== '/status';
    const activeId = active().id;
    if (checked && tagged !== null && tagged !== activeId) {
      return Response.json({ error: 'workspace_changed', activeId }, { status: 409 });
    }
    const written =
      write(method, url.pathname, (body ?? {}) as Fields) ??
      organise(method, url.pathname, (body ?? {}) as Fields);
    if (written) return written;
    if (method === 'GET' && url.pathname === '/drops' && url.searchParams.has('deleted')) {
      return json({ drops: [...trash.values()] });
    }
    if (method === 'GET' && url.pathname === '/drops') {
      const since = url.searchParams.get('updatedSince');
      const serverTime = stamp(clock);
      if (since === null) return json({ drops: [...drops.values()], serverTime, deletedIds: [] });
      return json({
        drops: [...drops.values()].filter((drop) => drop.updatedAt > since),
        serverTime,
        deletedIds: [...deletions].filter(([, at]) => at > since).map(([id]) => id),
      });
    }
    if (method === 'GET' && url.pathname === '/categories') return json({ categories });
    if (method === 'GET' && url.pathname === '/projects') return json({ projects });
    if (method === 'GET' && url.pathname === '/status')
      return json({ ...status, workspace: active() });
    if (method === 'POST' && url.pathname === '/sync') {
      return json({ status: { ...status, workspace: active() } });
    }
    if (method === 'GET' && url.pathname === '/workspaces') return json(workspaces);
    if (method === 'PUT' && url.pathname === '/workspaces/active') {
      const { workspaceId } = body as { workspaceId: string };
      workspaces = { ...workspaces, activeId: workspaceId };
      return json({ activeId: workspaceId });
    }
    if (method === 'POST' && url.pathname === '/workspaces') {
      const created = makeWorkspace(`w${workspaces.workspaces.length + 1}`, false);
      workspaces = { workspaces: [...workspaces.workspaces, created], activeId: created.id };
      return json(created);
    }
    if (method === 'POST' && url.pathname === '/team/join') {
      const { workspaceId } = body as { workspaceId: string };
      return json({ outcome: workspaceId === 'open' ? 'joined' : 'requested', workspaceId });
    }
    return Response.json({ error: 'not_found' }, { status: 404 });
  }

  const fetch: Fetch = async (input, init) => {
    const request = new Request(input, init);
    const path = request.url.slice(SERVICE.length);
    requests.push(`${request.method} ${path}`);
    if (offline) throw new TypeError('Failed to fetch');
    const refusal = [...refusals].find(([match]) => path.startsWith(match))?.[1];
    const text = await request.text();
    sent.push({
      line: `${request.method} ${path}`,
      body: text ? (JSON.parse(text) as unknown) : undefined,
      workspace: request.headers.get('x-tessel-workspace'),
    });
    const response = refusal
      ? Response.json({ error: refusal.error }, { status: refusal.status })
      : answer(
          request.method,
          path,
          text ? (JSON.parse(text) as unknown) : undefined,
          request.headers.get('x-tessel-workspace'),
        );
    // A held answer is what the service said when the request came, arriving late.
    const gate = held.find((entry) => path.startsWith(entry.match));
    if (gate) {
      held.splice(held.indexOf(gate), 1);
      await new Promise<void>((resolve) => {
        gate.release = resolve;
        gate.arrived();
      });
    }
    return response;
  };

  return {
    fetch,
    client: createServiceClient(SERVICE, fetch),
    /** Every request so far, as method and path under the service base. */
    requests,
    /** Every request that reached the double (not refused offline), with its body. */
    sent,
    count: (prefix: string) => requests.filter((line) => line.startsWith(prefix)).length,
    /** Saves or changes a drop with a new change stamp; answers the stored copy. */
    put,
    remove,
    /** The drop as the service holds it, outside the Trash. */
    drop: (id: string): Drop | undefined => drops.get(id),
    /** The ids in the Trash. */
    trashed: (): string[] => [...trash.keys()],
    setLists(next: { categories?: Category[]; projects?: Project[] }) {
      categories = next.categories ?? categories;
      projects = next.projects ?? projects;
    },
    setStatus(next: Status) {
      status = next;
    },
    setWorkspaces(next: WorkspaceList) {
      workspaces = next;
    },
    /** Refuses every request whose path starts with `match`, until cleared with null. */
    refuse(match: string, refusal: { status: number; error: string } | null) {
      if (refusal) refusals.set(match, refusal);
      else refusals.delete(match);
    },
    setOffline(value: boolean) {
      offline = value;
    },
    /**
     * Holds back the answer to the next request whose path starts with `match` until the returned
     * release is called; `arrived` resolves once that request came in and was answered.
     */
    hold(match: string) {
      let arrived!: () => void;
      const came = new Promise<void>((resolve) => (arrived = resolve));
      const entry = { match, release: () => undefined, arrived };
      held.push(entry);
      return { arrived: came, release: () => entry.release() };
    },
  };
}

export type ServiceDouble = ReturnType<typeof createServiceDouble>;
