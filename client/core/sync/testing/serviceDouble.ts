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

/**
 * The service's drop, list, status and workspace routes kept in memory behind a fetch, so the
 * real service client runs against it under fake timers. Drops change with a change stamp, as
 * at the real service, and a delta returns what changed after its cursor.
 */
export function createServiceDouble() {
  let clock = 1;
  const drops = new Map<string, Drop>();
  const deletions = new Map<string, string>();
  let categories: Category[] = [];
  let projects: Project[] = [];
  let status = makeStatus();
  let workspaces: WorkspaceList = { workspaces: [makeWorkspace('w1')], activeId: 'w1' };
  let offline = false;
  const requests: string[] = [];
  const refusals = new Map<string, { status: number; error: string }>();
  const held: { match: string; release: () => void; arrived: () => void }[] = [];

  /** The active workspace, as the service reports it in the status. */
  function active(): Status['workspace'] {
    const id = workspaces.activeId ?? workspaces.workspaces[0]?.id ?? status.workspace.id;
    const found = workspaces.workspaces.find((entry) => entry.id === id);
    return { id, name: found?.name ?? status.workspace.name };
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
    count: (prefix: string) => requests.filter((line) => line.startsWith(prefix)).length,
    /** Saves or changes a drop with a new change stamp; answers the stored copy. */
    put(id: string, change: Partial<Drop> = {}): Drop {
      clock += 1;
      const drop = makeDrop(id, { ...drops.get(id), ...change, updatedAt: stamp(clock) });
      drops.set(id, drop);
      deletions.delete(id);
      return drop;
    },
    remove(id: string): void {
      clock += 1;
      drops.delete(id);
      deletions.set(id, stamp(clock));
    },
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
