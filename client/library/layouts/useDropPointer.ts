import type { DragEvent, MouseEvent } from 'react';
import type { Drop } from '../../core/model/drop';
import { platform } from '../../core/platform/platform';
import { openOriginal } from '../actions/openOriginal';
import { useLibrary } from '../LibraryContext';

export const DROPS_DRAG_TYPE = 'tessel/drops';

/** Click, Ctrl/Cmd-click, Shift-click, double-click and drag of a row or card. */
export function useDropPointer(drop: Drop) {
  const library = useLibrary();
  return {
    onClick(event: MouseEvent<HTMLElement>) {
      if ((event.target as Element).closest('[data-own-click]')) return;
      const toggle = platform === 'macos' ? event.metaKey : event.ctrlKey;
      library.click(drop.id, toggle, event.shiftKey);
    },
    onDoubleClick(event: MouseEvent<HTMLElement>) {
      if ((event.target as Element).closest('[data-own-click]')) return;
      openOriginal(drop);
    },
    onDragStart(event: DragEvent<HTMLElement>) {
      const payload = library.dragPayload(drop.id);
      if (!payload) return;
      event.dataTransfer.setData(DROPS_DRAG_TYPE, JSON.stringify(payload));
      event.dataTransfer.setData(
        'text/plain',
        payload.drops.map((d) => d.url ?? d.title).join('\n'),
      );
      event.dataTransfer.effectAllowed = 'copyMove';
    },
  };
}
