import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { registerBeforeClose } from '../boot/beforeClose';
import { desktopBridge } from './desktopBridge';
import type { TesselHost } from './tesselHost';

type Call = { command: string; args: Record<string, unknown> };

/** A host that records every call and answers from a table. */
function fakeHost(answers: Record<string, unknown> = {}) {
  const calls: Call[] = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const order: string[] = [];
  const host: TesselHost = {
    invoke: vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
      calls.push({ command, args });
      order.push(`invoke:${command}`);
      return answers[command] ?? null;
    }),
    listen: vi.fn((event: string, handler: (payload: unknown) => void) => {
      order.push(`listen:${event}`);
      const handlers = listeners.get(event) ?? new Set();
      handlers.add(handler);
      listeners.set(event, handlers);
      return () => listeners.get(event)?.delete(handler);
    }),
  };
  const emit = (event: string, payload: unknown) =>
    [...(listeners.get(event) ?? [])].forEach((handler) => handler(payload));
  return { host, calls, order, emit };
}

let fake: ReturnType<typeof fakeHost>;
beforeEach(() => {
  fake = fakeHost();
  Object.defineProperty(window, 'tesselHost', { value: fake.host, configurable: true });
});
afterEach(() => {
  Reflect.deleteProperty(window, 'tesselHost');
});

describe('desktopBridge', () => {
  it('calls each command with exactly its arguments', async () => {
    const summary = { userId: 'u1', email: 'a@b.c', name: 'A', image: null };
    const table: [() => Promise<unknown>, string, Record<string, unknown>][] = [
      [() => desktopBridge.appInfo(), 'app_info', {}],
      [() => desktopBridge.sessionGet(), 'session_get', {}],
      [() => desktopBridge.sessionSet('t0k'), 'session_set', { token: 't0k' }],
      [() => desktopBridge.sessionClear(), 'session_clear', {}],
      [() => desktopBridge.accountTokenGet('u1'), 'account_token_get', { userId: 'u1' }],
      [
        () => desktopBridge.accountTokenSet('u1', 't'),
        'account_token_set',
        { userId: 'u1', token: 't' },
      ],
      [() => desktopBridge.accountTokenClear('u1'), 'account_token_clear', { userId: 'u1' }],
      [() => desktopBridge.accountsIndexGet(), 'accounts_index_get', {}],
      [
        () => desktopBridge.accountsIndexSet([summary]),
        'accounts_index_set',
        { accounts: [summary] },
      ],
      [() => desktopBridge.bookmarksRead(), 'bookmarks_read', { browsers: null }],
      [() => desktopBridge.update.pending(), 'update_pending', {}],
      [() => desktopBridge.update.install(), 'update_install', {}],
      [() => desktopBridge.update.check(), 'update_check', {}],
      [() => desktopBridge.menu.setEnabled(true), 'menu_set_enabled', { library: true }],
      [
        () => desktopBridge.openExternal('https://x.example'),
        'open_external',
        { url: 'https://x.example' },
      ],
      [() => desktopBridge.window.minimize(), 'window_minimize', {}],
      [() => desktopBridge.window.toggleMaximize(), 'window_toggle_maximize', {}],
      [() => desktopBridge.window.isMaximized(), 'window_is_maximized', {}],
      [() => desktopBridge.window.isFullscreen(), 'window_is_fullscreen', {}],
      [() => desktopBridge.window.startDrag(), 'window_start_drag', {}],
      [() => desktopBridge.window.close(), 'window_close', {}],
    ];
    for (const [call, command, args] of table) {
      fake.calls.length = 0;
      await call();
      expect(fake.calls).toEqual([{ command, args }]);
    }
  });

  it('rejects with the host failure string, untranslated', async () => {
    fake.host.invoke = vi.fn(() => Promise.reject('invalid_user'));
    await expect(desktopBridge.accountTokenGet('a b')).rejects.toBe('invalid_user');
  });

  it('subscribes to deep links before asking for the waiting one', async () => {
    fake = fakeHost({ take_pending_deep_link: 'tessel://signin?token=waiting-123' });
    Object.defineProperty(window, 'tesselHost', { value: fake.host, configurable: true });
    const received: string[] = [];
    const stop = desktopBridge.onDeepLink((link) => received.push(link));
    expect(fake.order).toEqual(['listen:deep-link', 'invoke:take_pending_deep_link']);
    // A link the host emits between the two calls reaches the page too.
    fake.emit('deep-link', 'tessel://signin?token=between-1');
    await vi.waitFor(() => expect(received).toHaveLength(2));
    expect(received).toEqual([
      'tessel://signin?token=between-1',
      'tessel://signin?token=waiting-123',
    ]);
    stop();
    fake.emit('deep-link', 'tessel://after');
    expect(received).toHaveLength(2);
  });

  it('passes a waiting link to the next subscriber when the first left before it arrived', async () => {
    fake = fakeHost({ take_pending_deep_link: 'tessel://signin?token=handed-over' });
    Object.defineProperty(window, 'tesselHost', { value: fake.host, configurable: true });
    const first: string[] = [];
    desktopBridge.onDeepLink((link) => first.push(link))();
    await Promise.resolve();
    await Promise.resolve();
    const second: string[] = [];
    desktopBridge.onDeepLink((link) => second.push(link));
    expect(first).toEqual([]);
    expect(second).toEqual(['tessel://signin?token=handed-over']);
  });

  it('hands a waiting link to the subscriber that came while the first one was leaving', async () => {
    // The host hands the waiting link over once, to whoever asks first.
    let waiting: string | null = 'tessel://signin?token=once-only';
    fake = fakeHost({
      get take_pending_deep_link() {
        const link = waiting;
        waiting = null;
        return link;
      },
    });
    Object.defineProperty(window, 'tesselHost', { value: fake.host, configurable: true });
    const first: string[] = [];
    const second: string[] = [];
    desktopBridge.onDeepLink((link) => first.push(link))();
    const stop = desktopBridge.onDeepLink((link) => second.push(link));
    await vi.waitFor(() => expect(fake.calls).toHaveLength(2));
    await Promise.resolve();
    expect(first).toEqual([]);
    expect(second).toEqual(['tessel://signin?token=once-only']);
    stop();
  });

  it('answers a quit only once the before-close tasks have run', async () => {
    let finish: () => void = () => undefined;
    const unregister = registerBeforeClose(
      () =>
        new Promise<void>((done) => {
          finish = done;
        }),
    );
    const stop = desktopBridge.answerQuits();
    fake.emit('before-quit', null);
    await Promise.resolve();
    expect(fake.calls).toEqual([]);
    finish();
    await vi.waitFor(() => expect(fake.calls).toEqual([{ command: 'quit_ready', args: {} }]));
    unregister();
    stop();
  });
});
