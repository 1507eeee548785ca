import { useRef, type PointerEvent } from 'react';

const HOLD_MS = 500;
const SLOP_PX = 8;

/**
 * A touch press held 500 ms without moving more than 8 pixels opens the context menu where the
 * finger is, as a right click there would.
 */
export function useLongPress() {
  const press = useRef<{ x: number; y: number; timer: ReturnType<typeof setTimeout> } | null>(null);
  const cancel = () => {
    if (press.current) clearTimeout(press.current.timer);
    press.current = null;
  };
  return {
    onPointerDown(event: PointerEvent<HTMLElement>) {
      if (event.pointerType !== 'touch') return;
      cancel();
      const element = event.currentTarget;
      const { clientX, clientY } = event;
      press.current = {
        x: clientX,
        y: clientY,
        timer: setTimeout(() => {
          press.current = null;
          element.dispatchEvent(
            new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX, clientY }),
          );
        }, HOLD_MS),
      };
    },
    onPointerMove(event: PointerEvent<HTMLElement>) {
      const start = press.current;
      if (start && Math.hypot(event.clientX - start.x, event.clientY - start.y) > SLOP_PX) cancel();
    },
    onPointerUp: cancel,
    onPointerCancel: cancel,
  };
}
