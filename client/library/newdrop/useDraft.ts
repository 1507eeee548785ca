import { useEffect, useState } from 'react';
import { registerBeforeClose } from '../../core/boot/beforeClose';
import type { Drop } from '../../core/model/drop';
import { DraftMachine, type DraftClient, type SaveState } from './draftMachine';

interface DraftPageHooks {
  onDrop(drop: Drop): void;
  onGone(): void;
  onCommitted(draftId: string, text: string): void;
}

/**
 * The draft machine of one page, saving at once when the window loses focus or the document is
 * hidden, and committing too when the page or the window goes.
 */
export function useDraft(
  client: DraftClient,
  hooks: DraftPageHooks,
): { machine: DraftMachine; state: SaveState } {
  const [state, setState] = useState<SaveState>('idle');
  const [machine] = useState(
    () =>
      new DraftMachine({
        client,
        onState: setState,
        onDrop: (drop) => hooks.onDrop(drop),
        onGone: () => hooks.onGone(),
        onCommitted: (id, text) => hooks.onCommitted(id, text),
      }),
  );
  useEffect(() => {
    const flush = () => void machine.flush();
    const onVisibility = () => {
      if (document.visibilityState === 'hidden') flush();
    };
    const leave = () => void machine.leave();
    window.addEventListener('blur', flush);
    window.addEventListener('pagehide', leave);
    document.addEventListener('visibilitychange', onVisibility);
    const unregister = registerBeforeClose(() => machine.leave());
    return () => {
      window.removeEventListener('blur', flush);
      window.removeEventListener('pagehide', leave);
      document.removeEventListener('visibilitychange', onVisibility);
      unregister();
    };
  }, [machine]);
  return { machine, state };
}
