import { describe, expect, it } from 'vitest';
import type { Category, Project } from '../../core/model/library';
import { bodies, setup } from './testing/changesFixture';

const category = (slug: string, position: number): Category => ({
  slug,
  name: slug,
  description: '',
  position,
  autoArchive: false,
});
const project = (n: number): Project => ({
  id: `p${n}`,
  name: `P${n}`,
  icon: null,
  color: null,
  position: n - 1,
});

describe('renaming and deleting tags', () => {
  it('shows the rename at once and takes only answers no other write overtook', async () => {
    const { service, ids, library, changes, drop } = await setup(3, (n) =>
      n < 2 ? { tags: ['a', 'b'].slice(n), aiTags: ['a'].slice(n) } : { tags: ['c'] },
    );
    const [first, second, third] = ids as [string, string, string];
    library.toggleTagFilter('a');
    // What the service says of the drops differs from what is shown, so its answers can be seen.
    service.put(first, { title: 'Read by the service' });
    service.put(second, { title: 'Read by the service' });
    const renaming = service.hold('/tags/rename');
    const rename = changes.renameTag('#A', 'b');
    expect(drop(first)).toMatchObject({ tags: ['b'], aiTags: ['b'] });
    expect(drop(second)).toMatchObject({ tags: ['b'], aiTags: [] });
    expect(drop(third).tags).toEqual(['c']);
    expect(library.store.getState().tagFilters).toEqual(['b']);
    await renaming.arrived;
    // A later write to the second drop is still out when the rename's answer comes.
    const favoriting = service.hold(`/drops/${second}`);
    const favorite = changes.updateDrop(second, { favorite: true });
    await favoriting.arrived;
    renaming.release();
    expect(await rename).toBe(true);
    expect(drop(first).title).toBe('Read by the service');
    expect(drop(second)).toMatchObject({ title: `Drop ${second}`, tags: ['b'], favorite: true });
    favoriting.release();
    await favorite;
    expect(bodies(service, 'POST /tags/rename')).toEqual([{ from: 'a', to: 'b' }]);
  });

  it('puts the tags back when the service refuses, and sends nothing for no change', async () => {
    const { service, ids, changes, shown, drop } = await setup(1, () => ({
      tags: ['a', 'x'],
      aiTags: ['x'],
    }));
    const [id] = ids as [string];
    service.refuse('/tags/delete', { status: 500, error: 'internal' });
    expect(await changes.deleteTag('x')).toBe(false);
    expect(drop(id)).toMatchObject({ tags: ['a', 'x'], aiTags: ['x'] });
    expect(shown).toEqual([{ type: 'writeFailed', code: 'internal' }]);
    expect(await changes.renameTag('a', ' #A ')).toBe(true);
    expect(service.count('POST /tags')).toBe(1);
  });

  it('follows the tag’s view to its new name, and to the tags page once deleted', async () => {
    const { service, ids, library, changes, drop } = await setup(1, () => ({ tags: ['old'] }));
    library.openView('tag:old');
    expect(await changes.renameTag('old', 'gone')).toBe(true);
    expect(library.store.getState().view).toBe('tag:gone');
    expect(await changes.deleteTag('gone')).toBe(true);
    expect(library.store.getState().view).toBe('tags');
    expect(drop(ids[0] as string).tags).toEqual([]);
    expect(bodies(service, 'POST /tags/delete')).toEqual([{ tag: 'gone' }]);
  });
});

describe('categories', () => {
  const lists = { categories: ['articles', 'videos', 'tools'].map(category) };

  it('deleting one leaves its view for All drops before the request and takes it off drops', async () => {
    const { service, ids, library, changes, drop } = await setup(
      1,
      () => ({ categories: ['articles', 'videos'], aiCategories: ['articles'] }),
      lists,
    );
    const [id] = ids as [string];
    library.openView('category:articles');
    const saving = service.hold('/categories');
    const deleting = changes.deleteCategory('articles');
    expect(library.store.getState().view).toBe('all');
    expect(drop(id)).toMatchObject({
      categories: ['videos'],
      category: 'videos',
      aiCategories: [],
    });
    await saving.arrived;
    saving.release();
    expect(await deleting).toBe(true);
    expect(bodies(service, 'PUT /categories')).toEqual([
      { categories: [category('videos', 0), category('tools', 1)] },
    ]);
  });

  it('a failed save puts the whole list and the drops back; the last one stays', async () => {
    const { service, ids, library, changes, shown, drop } = await setup(
      1,
      () => ({ categories: ['articles'], category: 'articles' }),
      lists,
    );
    service.refuse('/categories', { status: 500, error: 'internal' });
    expect(await changes.deleteCategory('articles')).toBe(false);
    expect(library.access.read().categories).toEqual(lists.categories);
    expect(drop(ids[0] as string)).toMatchObject({
      categories: ['articles'],
      category: 'articles',
    });
    expect(shown).toEqual([{ type: 'writeFailed', code: 'internal' }]);

    service.refuse('/categories', null);
    await changes.moveCategory('tools', 0);
    expect(library.access.read().categories.map((c) => c.slug)).toEqual([
      'tools',
      'articles',
      'videos',
    ]);
    expect(await changes.createCategory(' TOOLS ')).toBe('tools');
    await changes.deleteCategory('articles');
    await changes.deleteCategory('videos');
    expect(await changes.deleteCategory('tools')).toBe(false);
    expect(library.access.read().categories.map((c) => c.slug)).toEqual(['tools']);
    expect(service.count('POST /categories')).toBe(0);
  });
});

describe('projects', () => {
  const lists = { projects: [1, 2, 3, 4, 5].map(project) };

  it('moves with one position update per project that moved, all at once', async () => {
    const { service, library, changes } = await setup(0, undefined, lists);
    expect(await changes.moveProject('p3', -4)).toBe(true);
    expect(library.access.read().projects.map((p) => p.id)).toEqual(['p3', 'p1', 'p2', 'p4', 'p5']);
    expect(service.sent.filter((request) => request.line.startsWith('PATCH'))).toEqual(
      ['p3', 'p1', 'p2'].map((id, position) =>
        expect.objectContaining({ line: `PATCH /projects/${id}`, body: { position } }),
      ),
    );
  });

  it('reads the order back from the service when a move partly fails, then tells', async () => {
    const { service, library, changes, shown } = await setup(0, undefined, lists);
    service.refuse('/projects/p2', { status: 500, error: 'internal' });
    const seen: string[][] = [];
    changes.notices.subscribe(() => seen.push(library.access.read().projects.map((p) => p.id)));
    expect(await changes.moveProject('p3', 0)).toBe(false);
    const failedAt = service.requests.indexOf('PATCH /projects/p2');
    expect(service.requests.slice(failedAt)).toContain('GET /projects');
    // The updates that landed stay: the service now holds p3 and p1 moved, p2 not.
    const held = [...((await service.client.listProjects()) ?? [])]
      .sort((a, b) => a.position - b.position)
      .map((p) => p.id);
    expect(held).toEqual(['p3', 'p1', 'p2', 'p4', 'p5']);
    expect(library.access.read().projects.map((p) => p.id)).toEqual(held);
    expect(seen).toEqual([held]);
    expect(shown).toEqual([{ type: 'writeFailed', code: 'internal', action: 'move', count: 1 }]);
  });

  it('deleting one takes it off the drops and leaves its view; a failure brings both back', async () => {
    const { service, ids, library, changes, drop } = await setup(
      1,
      () => ({ projectIds: ['p2'] }),
      lists,
    );
    const [id] = ids as [string];
    library.openView('project:p2');
    service.refuse('/projects/p2', { status: 500, error: 'internal' });
    expect(await changes.deleteProject('p2')).toBe(false);
    expect(library.store.getState().view).toBe('all');
    expect(library.access.read().projects).toEqual(lists.projects);
    expect(drop(id).projectIds).toEqual(['p2']);
    service.refuse('/projects/p2', null);
    expect(await changes.deleteProject('p2')).toBe(true);
    expect(drop(id).projectIds).toEqual([]);
    expect(library.access.read().projects.map((p) => p.id)).toEqual(['p1', 'p3', 'p4', 'p5']);
  });
});
