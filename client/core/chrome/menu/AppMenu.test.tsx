import { act, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../testing/fakeHost';
import { renderChrome } from '../testing/renderChrome';
import { TitleBar } from '../TitleBar';
import { useMenuHandlers, type MenuHandlers } from './MenuCommandsProvider';

class NoResizeObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}

let host: FakeHost;
beforeEach(() => {
  vi.stubGlobal('ResizeObserver', NoResizeObserver);
  host = installFakeHost({ window_is_maximized: false });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function Screen({ handlers = {}, shell = false }: { handlers?: MenuHandlers; shell?: boolean }) {
  useMenuHandlers(handlers);
  return (
    <>
      <TitleBar shell={shell ? { sidebarOpen: false } : undefined} />
      <textarea aria-label="Note" defaultValue="hello" />
    </>
  );
}

type User = ReturnType<typeof userEvent.setup>;

// The keyboard walks the menus as a person would; jsdom has no layout for pointer paths.
async function openMenu(user: User, menu: string) {
  await user.click(await screen.findByRole('button', { name: /^(Menu|메뉴)/ }));
  (await screen.findByRole('menuitem', { name: menu })).focus();
  await user.keyboard('{ArrowRight}');
}

async function choose(user: User, menu: string, command: RegExp) {
  await openMenu(user, menu);
  (await screen.findByRole('menuitem', { name: command })).focus();
  await user.keyboard('{Enter}');
}

// Radix menus driven through jsdom take a few seconds on a busy machine.
describe('the application menu', { timeout: 20_000 }, () => {
  test('runs built-in commands; Docs carry the Korean path', async () => {
    const user = userEvent.setup({ delay: null });
    renderChrome(<Screen shell />, { locale: 'ko' });
    host.calls.length = 0;

    await choose(user, '도움말', /^문서/);
    await waitFor(() =>
      expect(host.calls).toContainEqual({
        command: 'open_external',
        args: { url: 'https://tessel.test/ko/docs' },
      }),
    );
    await choose(user, '도움말', /^업데이트 확인/);
    await waitFor(() => expect(host.commands()).toContain('update_check'));
  });

  test('entries without a handler are disabled until a screen registers one', async () => {
    const user = userEvent.setup({ delay: null });
    const settings = vi.fn();
    const { rerender } = renderChrome(<Screen shell />);
    await openMenu(user, 'File');
    for (const name of [/^Settings/, /^Log out/, /^Import bookmarks/]) {
      expect(screen.getByRole('menuitem', { name })).toHaveAttribute('aria-disabled', 'true');
    }
    expect(screen.getByRole('menuitem', { name: /^Close window/ })).not.toHaveAttribute(
      'aria-disabled',
    );
    await user.keyboard('{Escape}{Escape}');

    rerender(<Screen shell handlers={{ settings }} />);
    await openMenu(user, 'File');
    expect(screen.getByRole('menuitem', { name: /^Settings/ })).toHaveTextContent('Ctrl+,');
    await user.keyboard('{Escape}{Escape}');
    await choose(user, 'File', /^Settings/);
    await waitFor(() => expect(settings).toHaveBeenCalledOnce());
  });

  test("before sign-in the title bar has no menu and F10 is the page's", () => {
    renderChrome(<Screen />);
    expect(screen.queryByRole('button', { name: /^(Menu|메뉴)/ })).toBeNull();
    const f10 = new KeyboardEvent('keydown', { key: 'F10', bubbles: true, cancelable: true });
    act(() => {
      document.body.dispatchEvent(f10);
    });
    expect(f10.defaultPrevented).toBe(false);
  });

  test('F10 opens the menu and never reaches the page', async () => {
    renderChrome(<Screen shell />);
    // The menu arrives with the signed-in shell's chunk.
    await screen.findByRole('button', { name: /^(Menu|메뉴)/ });
    const note = screen.getByRole('textbox', { name: 'Note' });
    const pageSaw = vi.fn();
    note.addEventListener('keydown', pageSaw);
    note.focus();
    const f10 = new KeyboardEvent('keydown', { key: 'F10', bubbles: true, cancelable: true });
    act(() => {
      note.dispatchEvent(f10);
    });
    expect(f10.defaultPrevented).toBe(true);
    expect(pageSaw).not.toHaveBeenCalled();
    expect(await screen.findByRole('menuitem', { name: 'Edit' })).toBeInTheDocument();
  });

  test('clipboard commands act on the field focus came from, and only with one', async () => {
    const user = userEvent.setup({ delay: null });
    const execCommand = vi.fn(() => true);
    Object.defineProperty(document, 'execCommand', { value: execCommand, configurable: true });
    vi.spyOn(navigator.clipboard, 'readText').mockResolvedValue('pasted');
    renderChrome(<Screen shell />);

    await openMenu(user, 'Edit');
    for (const name of ['Cut', 'Copy', 'Paste', 'Select all', 'Redo', 'Undo']) {
      expect(screen.getByRole('menuitem', { name: new RegExp(`^${name}`) })).toHaveAttribute(
        'aria-disabled',
        'true',
      );
    }
    await user.keyboard('{Escape}{Escape}');

    const note = screen.getByRole('textbox', { name: 'Note' });
    note.focus();
    await choose(user, 'Edit', /^Select all/);
    await waitFor(() => expect(execCommand).toHaveBeenCalledWith('selectAll'));
    expect(document.activeElement).toBe(note);

    await choose(user, 'Edit', /^Paste/);
    await waitFor(() => expect(execCommand).toHaveBeenCalledWith('insertText', false, 'pasted'));
  });

  test('the menu answers its own shortcuts only while the library is shown', async () => {
    const user = userEvent.setup({ delay: null });
    const { rerender } = renderChrome(<Screen />);
    await user.keyboard('{Control>}w{/Control}');
    expect(host.commands()).not.toContain('window_close');

    rerender(<Screen shell />);
    await user.keyboard('{Control>}{Alt>}w{/Alt}{/Control}');
    expect(host.commands()).not.toContain('window_close');
    await user.keyboard('{Control>}w{/Control}');
    await waitFor(() => expect(host.commands()).toContain('window_close'));
  });
});
