import type { TFunction } from 'i18next';
import type { MouseEvent, PointerEvent } from 'react';
import type { Drop } from '../../core/model/drop';
import { platform } from '../../core/platform/platform';
import { openOriginal } from '../actions/openOriginal';
import { followDropPress } from '../drag/dropDrag';
import { useDropActions } from '../dropmenu/dropActions';
import { useLibrary } from '../LibraryContext';

/** The kind of the payload that dragged drops carry (the assistant takes it too). */
export const DROPS_DRAG_TYPE = 'tessel/drops';

/** Click, Ctrl/Cmd-click, Shift-click, double-click and the mouse drag of a row or card. */
export function useDropPointer(drop: Drop, t: TFunction<'tessel'>) {
  const library = useLibrary();
  const { dropOnTarget } = useDropActions();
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
    onPointerDown(event: PointerEvent<HTMLElement>) {
      // Only a mouse's main button drags; touch scrolls and holds for the menu.
      if (!dropOnTarget || event.pointerType !== 'mouse' || event.button !== 0) return;
      if ((event.target as Element).closest('[data-own-click]')) return;
      followDropPress(event, {
        payload: () => library.dragPayload(drop.id),
        badgeText: (count) => t('library.drag.badge', { count }),
        onStart(payload) {
          const { selection } = library.store.getState();
          const chosen = new Set(selection.ids);
          if (payload.drops.every((dragged) => chosen.has(dragged.id))) return;
          library.store.setState({ selection: { ids: [drop.id], anchor: drop.id } });
        },
        onDrop: dropOnTarget,
      });
    },
  };
}
