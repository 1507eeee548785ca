import type { DragPayload } from '../store/createLibrary';
import { edgeScroller } from './edgeScroll';
import {
  OPENER_ATTRIBUTE,
  parseTargetValue,
  TARGET_ATTRIBUTE,
  targetElementAt,
} from './dropTargets';
import type { DropTarget } from '../changes/dropTargets';

/** How far the pointer moves with the button down before a press becomes a drag. */
export const DRAG_THRESHOLD_PX = 5;
/** How long a drag rests on a collapsed section or "View all" before it opens. */
export const OPEN_AFTER_MS = 600;

export interface DropDragOptions {
  /** The drops to drag, asked for once the press becomes a drag; null drags nothing. */
  payload(): DragPayload | null;
  /** The badge that follows the pointer. */
  badgeText(count: number): string;
  /** The drag has begun with these drops. */
  onStart?(payload: DragPayload): void;
  onDrop(target: DropTarget, payload: DragPayload): void;
}

const OVER = 'data-drag-over';

/**
 * Follows a mouse press on a row or card: past 5 pixels it drags the drops, with a badge under
 * the pointer, highlights the target under it, scrolls an area whose edge it rests near, opens a
 * collapsed section it rests on, and drops on release; Escape cancels, and the click that
 * follows a drop is swallowed.
 */
export function followDropPress(
  start: { clientX: number; clientY: number },
  options: DropDragOptions,
) {
  let payload: DragPayload | null = null;
  let badge: HTMLElement | null = null;
  let over: HTMLElement | null = null;
  let opener: { element: Element; timer: ReturnType<typeof setTimeout> } | null = null;
  let scroller: ReturnType<typeof edgeScroller> | null = null;
  let cancelled = false;
  let pointer = { x: start.clientX, y: start.clientY };

  const setOver = (element: HTMLElement | null) => {
    if (element === over) return;
    over?.removeAttribute(OVER);
    over = element;
    over?.setAttribute(OVER, '');
  };

  const restOn = (element: Element | null) => {
    const target = element?.closest(`[${OPENER_ATTRIBUTE}]`) ?? null;
    if (target === (opener?.element ?? null)) return;
    if (opener) clearTimeout(opener.timer);
    opener = target && {
      element: target,
      timer: setTimeout(() => {
        opener = null;
        if (target instanceof HTMLElement && target.isConnected) target.click();
      }, OPEN_AFTER_MS),
    };
  };

  const begin = (): boolean => {
    payload = options.payload();
    if (!payload) return false;
    options.onStart?.(payload);
    document.getSelection()?.removeAllRanges();
    document.documentElement.classList.add('dragging-drops');
    badge = document.createElement('div');
    badge.className = 'drag-badge';
    badge.setAttribute('aria-hidden', 'true');
    badge.textContent = options.badgeText(payload.drops.length);
    document.body.append(badge);
    scroller = edgeScroller();
    return true;
  };

  const follow = () => {
    if (badge) badge.style.transform = `translate(${pointer.x + 12}px, ${pointer.y + 12}px)`;
    const element = document.elementFromPoint(pointer.x, pointer.y);
    setOver(targetElementAt(pointer.x, pointer.y));
    restOn(element);
    scroller?.follow(pointer.y, element);
  };

  const stopShowing = () => {
    scroller?.stop();
    if (opener) clearTimeout(opener.timer);
    setOver(null);
    badge?.remove();
    document.documentElement.classList.remove('dragging-drops');
  };

  const end = () => {
    window.removeEventListener('pointermove', onMove, true);
    window.removeEventListener('pointerup', onUp, true);
    window.removeEventListener('pointercancel', end, true);
    window.removeEventListener('keydown', onKey, true);
    stopShowing();
  };

  function onMove(event: PointerEvent) {
    pointer = { x: event.clientX, y: event.clientY };
    if (cancelled) return;
    if (!payload) {
      const moved = Math.hypot(event.clientX - start.clientX, event.clientY - start.clientY);
      if (moved < DRAG_THRESHOLD_PX) return;
      if (!begin()) {
        end();
        return;
      }
    }
    event.preventDefault();
    follow();
  }

  function onUp(event: PointerEvent) {
    const dragged = cancelled ? null : payload;
    const element = dragged ? targetElementAt(event.clientX, event.clientY) : null;
    end();
    // The release of a drag, even a cancelled one, is no click on what it ends over.
    if (payload) swallowNextClick();
    if (!dragged) return;
    const target = parseTargetValue(element?.getAttribute(TARGET_ATTRIBUTE));
    if (target) options.onDrop(target, dragged);
  }

  function onKey(event: KeyboardEvent) {
    if (event.key !== 'Escape' || !payload || cancelled) return;
    event.preventDefault();
    event.stopPropagation();
    cancelled = true;
    stopShowing();
  }

  window.addEventListener('pointermove', onMove, true);
  window.addEventListener('pointerup', onUp, true);
  window.addEventListener('pointercancel', end, true);
  window.addEventListener('keydown', onKey, true);
}

/** The click that the release of a drag makes lands nowhere. */
function swallowNextClick(): void {
  const swallow = (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
  };
  window.addEventListener('click', swallow, { capture: true, once: true });
  setTimeout(() => window.removeEventListener('click', swallow, true), 0);
}
