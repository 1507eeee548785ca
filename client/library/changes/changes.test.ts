import { afterEach, describe, expect, it, vi } from 'vitest';
import { setWorkspaceTag } from '../../core/api/workspaceTag';
import { makeWorkspace } from '../../core/sync/testing/serviceDouble';
import type { LibraryNotice } from './notices';
import { bodies, setup } from './testing/changesFixture';

afterEach(() => {
  vi.useRealTimers();
  setWorkspaceTag(null);
});

describe('single and bulk writes', () => {
  it('puts back only the failed write’s fields, keeping a change made meanwhile', async () => {
    const { service, ids, changes, shown, drop } = await setup(1, () => ({
      tags: ['old'],
      aiTags: ['old'],
    }));
    const [id] = ids as [string];
    service.refuse(`/drops/${id}`, { status: 500, error: 'internal' });
    const late = service.hold(`/drops/${id}`);
    const tagging = changes.updateDrop(id, { tags: ['new'] });
    service.refuse(`/drops/${id}`, null);
    await late.arrived;
    // A second write to the same drop lands while the first is still out.
    expect(await changes.updateDrop(id, { favorite: true })).toBe(true);
    expect(drop(id)).toMatchObject({ tags: ['new'], aiTags: [], favorite: true });
    late.release();
    expect(await tagging).toBe(false);
    expect(drop(id)).toMatchObject({ tags: ['old'], aiTags: ['old'], favorite: true });
    expect(shown).toEqual([
      expect.objectContaining({ type: 'writeFailed', action: 'tag', count: 1, code: 'internal' }),
    ]);
  });

  it('takes the answer of the last write only', async () => {
    const { service, ids, changes, drop } = await setup(1);
    const [id] = ids as [string];
    const first = service.hold(`/drops/${id}`);
    const titled = changes.updateDrop(id, { title: 'First' });
    await first.arrived;
    await changes.updateDrop(id, { title: 'Second' });
    first.release();
    await titled;
    // The first answer (title First) came last, but a later write had been made.
    expect(drop(id).title).toBe('Second');
  });

  it('refuses a bulk tag some drop could not take, before anything changes', async () => {
    const full = Array.from({ length: 20 }, (_, n) => `t${n}`);
    const { service, ids, changes, shown, drop } = await setup(2, (n) =>
      n === 0 ? { tags: full } : {},
    );
    await changes.addTagTo(ids, 'one-more');
    expect(service.count('POST /drops/bulk')).toBe(0);
    expect(drop(ids[1] as string).tags).toEqual([]);
    expect(shown).toEqual([
      expect.objectContaining({ type: 'writeFailed', action: 'tag', count: 2 }),
    ]);
  });
});

describe('undo', () => {
  it('turns off only the favourites it turned on, in one request', async () => {
    const { service, ids, changes, shown, drop } = await setup(3, (n) => ({ favorite: n === 0 }));
    await changes.toggleFavorite(ids);
    expect(ids.map((id) => drop(id).favorite)).toEqual([true, true, true]);
    expect(shown.at(-1)).toMatchObject({ type: 'favorited', count: 2 });
    await changes.undo();
    expect(ids.map((id) => drop(id).favorite)).toEqual([true, false, false]);
    expect(bodies(service, 'POST /drops/bulk')).toEqual([
      { ids, patch: { favorite: true } },
      { ids: ids.slice(1), patch: { favorite: false } },
    ]);
    expect(shown.at(-1)).toMatchObject({ type: 'undone' });
    await changes.undo();
    expect(shown.at(-1)).toMatchObject({ type: 'nothingToUndo' });
  });

  it('an undo made before the answer takes that change back, once it has landed', async () => {
    const { service, ids, changes, shown, drop } = await setup(2);
    const [one, two] = ids as [string, string];
    await changes.toggleFavorite([one]);
    for (const pending of [
      { line: `PATCH /drops/${one}`, change: () => changes.togglePin([one]) },
      { line: 'POST /drops/bulk', change: () => changes.toggleFavorite(ids) },
    ]) {
      const held = service.hold(pending.line.split(' ')[1] as string);
      const changing = pending.change();
      await held.arrived;
      const undoing = changes.undo();
      // Nothing goes out before the change's own write has been answered.
      const sent = service.sent.length;
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(service.sent.length).toBe(sent);
      held.release();
      await Promise.all([changing, undoing]);
      expect(shown.at(-1)).toMatchObject({ type: 'undone' });
    }
    expect(drop(one)).toMatchObject({ favorite: true, pinnedAt: null });
    expect(drop(two).favorite).toBe(false);
    expect(service.sent.at(-1)?.body).toEqual({ ids: [two], patch: { favorite: false } });
  });

  it('groups drops whose inverse is the same', async () => {
    const { service, ids, changes } = await setup(4, (n) => ({ tags: n < 2 ? ['x'] : [] }));
    await changes.removeTagFrom(ids, 'x');
    await changes.undo();
    expect(bodies(service, 'POST /drops/bulk').at(-1)).toEqual({
      ids: ids.slice(0, 2),
      patch: { addTags: ['x'] },
    });
  });

  it('keeps 30 changes, and a notice’s Undo takes its own one wherever it is', async () => {
    const { ids, changes, shown, drop } = await setup(2);
    const [a, b] = ids as [string, string];
    await changes.addTagTo([a, b], 'first');
    const first = shown.at(-1) as LibraryNotice;
    for (let n = 0; n < 30; n += 1) await changes.togglePin([a]);
    expect(changes.undoDepth()).toBe(30);
    // Pushed out by the 31st change: its notice's Undo does nothing.
    first.undo?.();
    await vi.waitFor(() => expect(drop(a).tags).toEqual(['first']));
    await changes.addTagTo([a, b], 'second');
    const second = shown.at(-1) as LibraryNotice;
    await changes.togglePin([a]);
    second.undo?.();
    await vi.waitFor(() => expect(drop(b).tags).toEqual(['first']));
    expect(drop(a).pinnedAt).not.toBeNull();
  });
});

describe('deleting', () => {
  it('holds a delete for 8 s, and an undo meanwhile sends nothing', async () => {
    vi.useFakeTimers();
    const { service, ids, changes, library } = await setup(3);
    const [a, b] = ids as [string, string];
    changes.deleteDrops([a]);
    expect(library.access.read().byId.has(a)).toBe(false);
    await vi.advanceTimersByTimeAsync(7_000);
    await changes.undo();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(service.count('POST /drops/bulk-delete')).toBe(0);
    expect(library.access.read().drops.map((drop) => drop.id)).toContain(a);

    changes.deleteDrops([b]);
    await vi.advanceTimersByTimeAsync(8_000);
    expect(bodies(service, 'POST /drops/bulk-delete')).toEqual([{ ids: [b] }]);
  });

  it('restores a drop from the Trash when undone after its delete went out', async () => {
    vi.useFakeTimers();
    const { service, ids, changes, library } = await setup(1);
    const [a] = ids as [string];
    changes.deleteDrops([a]);
    await vi.advanceTimersByTimeAsync(8_000);
    expect(service.trashed()).toEqual([a]);
    await changes.undo();
    expect(service.trashed()).toEqual([]);
    expect(library.access.read().byId.has(a)).toBe(true);
  });

  it('sends more than 500 ids in requests of 500, deletes and purges alike', async () => {
    vi.useFakeTimers();
    const { service, ids, changes, library } = await setup(1_200);
    changes.deleteDrops(ids);
    await changes.settle();
    const sizes = (line: string) =>
      bodies(service, line).map((body) => (body as { ids: string[] }).ids.length);
    expect(sizes('POST /drops/bulk-delete')).toEqual([500, 500, 200]);
    await library.loadTrash();
    await changes.emptyTrash();
    expect(sizes('POST /drops/bulk-purge')).toEqual([500, 500, 200]);
    expect(service.trashed()).toEqual([]);
  });

  it('puts back the failed part of a purge and of a delete, and Try again finishes them', async () => {
    vi.useFakeTimers();
    const { service, ids, changes, library, shown } = await setup(1_200);
    changes.deleteDrops(ids);
    await changes.settle();
    await library.loadTrash();
    const first = service.hold('/drops/bulk-purge');
    const emptying = changes.emptyTrash();
    await first.arrived;
    service.refuse('/drops/bulk-purge', { status: 500, error: 'internal' });
    first.release();
    await emptying;
    expect(library.store.getState().trash).toHaveLength(700);
    const failed = shown.at(-1) as LibraryNotice;
    expect(failed).toMatchObject({ type: 'writeFailed', action: 'purge', count: 700 });
    service.refuse('/drops/bulk-purge', null);
    failed.retry?.();
    await vi.waitFor(() => expect(service.trashed()).toEqual([]));
    expect(shown.at(-1)).toMatchObject({ type: 'purged', count: 700 });

    // A delete refused by the service: the drops come back into the store, and go again.
    const back = await setup(2);
    back.service.refuse('/drops/bulk-delete', { status: 500, error: 'internal' });
    back.changes.deleteDrops(back.ids);
    await back.changes.settle();
    expect(back.library.access.read().byId.size).toBe(2);
    const refused = back.shown.at(-1) as LibraryNotice;
    expect(refused).toMatchObject({ type: 'writeFailed', action: 'delete', count: 2 });
    back.service.refuse('/drops/bulk-delete', null);
    refused.retry?.();
    await back.changes.settle();
    expect(back.service.trashed()).toHaveLength(2);
  });

  it('sends held deletes under the workspace they were made in, before a switch', async () => {
    const { service, ids, changes, sync, library } = await setup(2);
    const [a, b] = ids as [string, string];
    setWorkspaceTag({ id: 'w1', onChanged: () => undefined });
    service.setWorkspaces({
      workspaces: [makeWorkspace('w1'), makeWorkspace('w2')],
      activeId: 'w1',
    });
    changes.deleteDrops([a]);
    // The switcher waits for what is on its way before it asks the service for another one.
    await changes.settle();
    await service.client.setActiveWorkspace({ workspaceId: 'w2' });
    expect(service.sent.map(({ line, workspace }) => [line, workspace])).toEqual(
      expect.arrayContaining([
        ['POST /drops/bulk-delete', 'w1'],
        ['PUT /workspaces/active', 'w1'],
      ]),
    );
    const order = service.sent.map(({ line }) => line);
    expect(order.indexOf('POST /drops/bulk-delete')).toBeLessThan(
      order.indexOf('PUT /workspaces/active'),
    );

    // A switch made elsewhere: the held delete goes out under the old name and is refused;
    // the refusal arrives after the switch and brings nothing into the new workspace.
    changes.deleteDrops([b]);
    sync.resetForWorkspace(false);
    setWorkspaceTag({ id: 'w2', onChanged: () => undefined });
    await changes.settle();
    expect(service.sent.at(-1)).toMatchObject({
      line: 'POST /drops/bulk-delete',
      workspace: 'w1',
    });
    expect(library.access.read().byId.size).toBe(0);
  });
});
