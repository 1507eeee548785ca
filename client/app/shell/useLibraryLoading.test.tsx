import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { workspaceTag } from '../../core/api/workspaceTag';
import { createLibrarySync } from '../../core/sync/librarySync';
import { createServiceDouble, makeWorkspace } from '../../core/sync/testing/serviceDouble';
import { createLibrary } from '../../library';
import { useLibraryLoading } from './useLibraryLoading';

const noReport = () => undefined;

describe('loading the library for the active workspace', () => {
  it('loads it, and on a switch forgets it and loads the next one from scratch', async () => {
    const service = createServiceDouble();
    const both = [makeWorkspace('w1'), makeWorkspace('w2', false)];
    service.setWorkspaces({ workspaces: both, activeId: 'w1' });
    service.put('a');
    const library = createLibrary();
    const sync = createLibrarySync({
      client: service.client,
      store: library.access,
      reportWriteFailure: noReport,
    });
    const heard: string[] = [];
    const { rerender, unmount } = renderHook(
      ({ id, shared }) =>
        useLibraryLoading(library, sync, service.client, { id, shared }, (activeId) =>
          heard.push(activeId),
        ),
      { initialProps: { id: 'w1', shared: false } },
    );
    await waitFor(() => expect(library.store.getState().load).toBe('ready'));
    expect(library.store.getState().sharedWorkspace).toBe(false);
    expect(workspaceTag()?.id).toBe('w1');

    // Switched elsewhere: the next request is refused, naming the workspace now active.
    service.setWorkspaces({ workspaces: both, activeId: 'w2' });
    await sync.refresh();
    expect(heard).toContain('w2');

    service.setWorkspaces({ workspaces: both, activeId: 'w2' });
    rerender({ id: 'w2', shared: true });
    expect(library.store.getState()).toMatchObject({ load: 'loading', drops: [] });
    expect(workspaceTag()?.id).toBe('w2');
    await waitFor(() => expect(library.store.getState().load).toBe('ready'));
    expect(library.store.getState().sharedWorkspace).toBe(true);
    expect(service.requests.filter((line) => line === 'GET /drops')).toHaveLength(2);
    unmount();
    expect(workspaceTag()).toBeNull();
  });
});
