import { act, render, screen } from '@testing-library/react';
import { Dialog } from 'radix-ui';
import { useEffect, useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { useFocusReturn } from './focus';

/** One dialog whose content changes, opened by the page's keys, as the pickers are. */
function Harness() {
  const [open, setOpen] = useState<string | null>(null);
  const focusReturn = useFocusReturn();
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => setOpen(event.key);
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);
  return (
    <>
      <div tabIndex={-1} data-testid="list" />
      <Dialog.Root open={open !== null} onOpenChange={(next) => !next && setOpen(null)}>
        <Dialog.Portal>
          {open && (
            <Dialog.Content aria-describedby={undefined} {...focusReturn}>
              <Dialog.Title>{open}</Dialog.Title>
              <input aria-label="find" />
              <button onClick={() => setOpen(null)}>close</button>
            </Dialog.Content>
          )}
        </Dialog.Portal>
      </Dialog.Root>
    </>
  );
}

const press = (target: Element, key: string) =>
  act(() => target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true })));

describe('the focus given back by a dialog without a trigger', () => {
  it('comes back to the list, even when the next dialog opens before the last has given it back', async () => {
    vi.useFakeTimers();
    try {
      render(<Harness />);
      const list = screen.getByTestId('list');
      list.focus();
      press(list, 't');
      act(() => screen.getByRole('button', { name: 'close' }).click());
      // Nothing has the focus until the closed dialog's task runs; the next key comes first.
      expect(document.activeElement).toBe(document.body);
      press(document.body, 'c');
      await act(async () => vi.runAllTimersAsync());
      expect(screen.getByRole('dialog', { name: 'c' })).toBeInTheDocument();
      act(() => screen.getByRole('button', { name: 'close' }).click());
      await act(async () => vi.runAllTimersAsync());
      expect(document.activeElement).toBe(list);
    } finally {
      vi.useRealTimers();
    }
  });
});
