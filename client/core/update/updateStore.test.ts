import { afterEach, describe, expect, test, vi } from 'vitest';
import { PROMPTED_KEY, createUpdateStore } from './updateStore';

function fakeBridge(pending: string | null = null) {
  let ready: ((version: string) => void) | undefined;
  const bridge = {
    onReady: vi.fn((handler: (version: string) => void) => {
      ready = handler;
      return () => undefined;
    }),
    pending: vi.fn(async () => pending),
    install: vi.fn(async () => undefined),
  };
  return { bridge, announce: (version: string) => ready?.(version) };
}

afterEach(() => window.localStorage.clear());

describe('the update store', () => {
  test('the restart dialog shows once per version; the button stays', async () => {
    const first = fakeBridge('3.7.0');
    const store = createUpdateStore(first.bridge);
    store.start();
    store.start();
    expect(first.bridge.onReady).toHaveBeenCalledOnce();
    await vi.waitFor(() =>
      expect(store.getState()).toMatchObject({ version: '3.7.0', prompt: true }),
    );
    expect(window.localStorage.getItem(PROMPTED_KEY)).toBe('3.7.0');
    store.closeDialog();

    // After a restart the same version is pending again: the button, but no dialog.
    const again = fakeBridge('3.7.0');
    const next = createUpdateStore(again.bridge);
    next.start();
    await vi.waitFor(() => expect(next.getState().version).toBe('3.7.0'));
    expect(next.getState().prompt).toBe(false);

    // A newer version announced by the host asks again.
    again.announce('3.8.0');
    expect(next.getState()).toMatchObject({ version: '3.8.0', prompt: true });
  });

  test('installing is ignored without a version or while under way, and undone when it fails', async () => {
    const { bridge, announce } = fakeBridge();
    const store = createUpdateStore(bridge);
    store.start();
    await store.install();
    store.openDialog();
    expect(bridge.install).not.toHaveBeenCalled();
    expect(store.getState().prompt).toBe(false);

    announce('3.7.0');
    let fail: (reason: string) => void = () => undefined;
    bridge.install.mockImplementationOnce(() => new Promise((_, reject) => (fail = reject)));
    const installing = store.install();
    expect(store.getState()).toMatchObject({ installing: true, prompt: false });
    await store.install();
    expect(bridge.install).toHaveBeenCalledOnce();
    fail('installer_failed');
    await installing;
    expect(store.getState()).toMatchObject({ version: '3.7.0', installing: false });
  });

  test('storage that refuses still offers the update', async () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied');
    });
    const { bridge, announce } = fakeBridge();
    const store = createUpdateStore(bridge);
    store.start();
    announce('3.7.0');
    expect(store.getState()).toMatchObject({ version: '3.7.0', prompt: true });
    vi.restoreAllMocks();
  });
});
