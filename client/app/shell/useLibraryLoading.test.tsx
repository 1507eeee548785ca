import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { createLibrary } from '../../library';
import { createServiceDouble } from '../../core/sync/testing/serviceDouble';
import { useLibraryLoading } from './useLibraryLoading';

const noReport = () => undefined;

describe('loading the library for the active workspace', () => {
  it('loads it, and on a switch forgets it and loads the next one from scratch', async () => {
    const service = createServiceDouble();
    service.put('a');
    const library = createLibrary();
    const { rerender, unmount } = renderHook(
      ({ id, shared }) => useLibraryLoading(library, service.client, { id, shared }, noReport),
      { initialProps: { id: 'w1', shared: false } },
    );
    await waitFor(() => expect(library.store.getState().load).toBe('ready'));
    expect(library.store.getState().sharedWorkspace).toBe(false);

    rerender({ id: 'w2', shared: true });
    expect(library.store.getState()).toMatchObject({ load: 'loading', drops: [] });
    await waitFor(() => expect(library.store.getState().load).toBe('ready'));
    expect(library.store.getState().sharedWorkspace).toBe(true);
    expect(service.requests.filter((line) => line === 'GET /drops')).toHaveLength(2);
    unmount();
  });
});
