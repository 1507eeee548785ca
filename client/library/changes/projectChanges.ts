import { errorCode, TesselApiError } from '../../core/api/errors';
import type { Drop } from '../../core/model/drop';
import type { Project } from '../../core/model/library';
import type { ProjectPatch } from '../../core/model/libraryRequests';
import { holdingList, type ChangeContext } from './context';
import { insertDrops, replaceDrops } from './storeDrops';

/** What an update may change on a project; moving is `moveProject`'s. */
export type ProjectFields = Pick<ProjectPatch, 'name' | 'icon' | 'color'>;

const byPosition = (a: Project, b: Project) => a.position - b.position;

function failed(context: ChangeContext, error: unknown, move = false): void {
  context.notices.show({
    type: 'writeFailed',
    code: errorCode(error),
    ...(move ? { action: 'move' as const, count: 1 } : {}),
  });
}

const projectsOf = (context: ChangeContext) => context.library.access.read().projects;
const setProjects = (context: ChangeContext, projects: readonly Project[]) =>
  context.library.access.write({ projects });

/**
 * Makes a project from a typed name (blank makes nothing). Refreshes leave the project list alone
 * while the request is out, so the list they bring cannot hide the new project. The project, or
 * null.
 */
export async function createProject(
  context: ChangeContext,
  raw: string,
  icon: string | null = null,
): Promise<Project | null> {
  const name = raw.trim();
  if (!name) return null;
  const started = context.generation();
  try {
    const project = await holdingList(context, 'projects', () =>
      context.track(context.services().client.createProject({ name, icon })),
    );
    if (!project) throw new TesselApiError('internal', 0);
    if (context.generation() !== started) return null;
    const others = projectsOf(context).filter((other) => other.id !== project.id);
    setProjects(context, [...others, project].sort(byPosition));
    return project;
  } catch (error) {
    if (context.generation() === started) failed(context, error);
    return null;
  }
}

/** Shown at once, then sent; the service's project replaces it, a failure puts the old one back. */
export async function updateProject(
  context: ChangeContext,
  id: string,
  fields: ProjectFields,
): Promise<boolean> {
  const old = projectsOf(context).find((project) => project.id === id);
  if (!old) return false;
  const replace = (next: Project) =>
    setProjects(
      context,
      projectsOf(context).map((project) => (project.id === id ? next : project)),
    );
  const name = fields.name?.trim();
  const patch: ProjectFields = { ...fields, ...(name === undefined ? {} : { name }) };
  replace({ ...old, ...patch } as Project);
  const started = context.generation();
  try {
    const answer = await holdingList(context, 'projects', () =>
      context.track(context.services().client.updateProject(id, patch)),
    );
    if (context.generation() === started && answer) replace(answer);
    return true;
  } catch (error) {
    if (context.generation() !== started) return false;
    replace(old);
    failed(context, error);
    return false;
  }
}

/**
 * Deletes a project: it leaves the list and every drop in the store, its view gives way to All
 * drops; on failure the list and the drops come back.
 */
export async function deleteProject(context: ChangeContext, id: string): Promise<boolean> {
  const { library } = context;
  const previous = projectsOf(context);
  if (!previous.some((project) => project.id === id)) return false;
  const held = library.access.read().drops.filter((drop) => drop.projectIds.includes(id));
  setProjects(
    context,
    previous.filter((project) => project.id !== id),
  );
  replaceDrops(
    library,
    held.map((drop): Drop => ({
      ...drop,
      projectIds: drop.projectIds.filter((other) => other !== id),
    })),
  );
  if (library.store.getState().view === `project:${id}`) library.openView('all');
  const started = context.generation();
  try {
    await holdingList(context, 'projects', () =>
      context.track(context.services().client.deleteProject(id)),
    );
    return true;
  } catch (error) {
    if (context.generation() !== started) return false;
    setProjects(context, previous);
    insertDrops(library, held);
    failed(context, error);
    return false;
  }
}

/**
 * Moves a project to `index` (kept within the list): every project takes its place as its
 * position, and each whose position changed is sent at once, all together. When any of them
 * fails, the others may have landed, so the order the service now holds is read back from it
 * (the previous list is kept only when even that read fails) before the failure is told.
 */
export function moveProject(context: ChangeContext, id: string, index: number): Promise<boolean> {
  const previous = projectsOf(context);
  const from = previous.findIndex((project) => project.id === id);
  const to = Math.min(Math.max(0, Math.trunc(index)), previous.length - 1);
  if (from < 0 || from === to) return Promise.resolve(true);
  const order = [...previous];
  const [moved] = order.splice(from, 1);
  order.splice(to, 0, moved as Project);
  const next = order.map((project, position) => ({ ...project, position }));
  setProjects(context, next);
  const was = new Map(previous.map((project) => [project.id, project.position]));
  const changed = next.filter((project) => was.get(project.id) !== project.position);
  return holdingList(context, 'projects', () => sendPositions(context, changed, previous));
}

async function sendPositions(
  context: ChangeContext,
  changed: readonly Project[],
  previous: readonly Project[],
): Promise<boolean> {
  const { client } = context.services();
  const started = context.generation();
  const sent = await Promise.allSettled(
    changed.map((project) =>
      context.track(client.updateProject(project.id, { position: project.position })),
    ),
  );
  const refusal = sent.find((outcome) => outcome.status === 'rejected');
  if (!refusal || context.generation() !== started) return !refusal;
  try {
    const reloaded = await context.track(client.listProjects());
    if (context.generation() !== started) return false;
    setProjects(context, reloaded ? [...reloaded].sort(byPosition) : previous);
  } catch {
    if (context.generation() !== started) return false;
    setProjects(context, previous);
  }
  failed(context, refusal.reason, true);
  return false;
}
