/** The widest band along an edge that scrolls a dragging pointer's area. */
const ZONE_PX = 48;
/** The fastest scroll, at the very edge. */
const MAX_STEP_PX = 20;
/** How long the pointer waits near an edge before the area scrolls. */
const EDGE_DELAY_MS = 200;

/**
 * How far an area scrolls this frame for a pointer at `y`: negative up, positive down, 0 outside
 * the bands. A band is 48 pixels, or a third of a shorter area; closer to the edge is faster.
 */
export function edgeStep(y: number, top: number, height: number): number {
  const zone = Math.min(ZONE_PX, height / 3);
  if (zone <= 0) return 0;
  const fromTop = y - top;
  const fromBottom = top + height - y;
  if (fromTop < 0 || fromBottom < 0) return 0;
  if (fromTop < zone) return -Math.ceil((MAX_STEP_PX * (zone - fromTop)) / zone);
  if (fromBottom < zone) return Math.ceil((MAX_STEP_PX * (zone - fromBottom)) / zone);
  return 0;
}

/** The nearest area around an element that can scroll up or down. */
function scrollAreaOf(element: Element | null): HTMLElement | null {
  for (let node = element; node; node = node.parentElement) {
    if (!(node instanceof HTMLElement) || node.scrollHeight <= node.clientHeight) continue;
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return node;
  }
  return null;
}

/**
 * Scrolls the area under a dragging pointer, each frame, once the pointer has rested 200 ms in
 * one of its edge bands; `stop` ends it.
 */
export function edgeScroller() {
  let edge: { area: HTMLElement; since: number } | null = null;
  let pointerY = 0;
  const step = () => {
    frame = requestAnimationFrame(step);
    if (!edge) return;
    const box = edge.area.getBoundingClientRect();
    const by = edgeStep(pointerY, box.top, box.height);
    if (by === 0) {
      edge.since = performance.now();
      return;
    }
    if (performance.now() - edge.since >= EDGE_DELAY_MS) edge.area.scrollTop += by;
  };
  let frame = requestAnimationFrame(step);
  return {
    /** The pointer is at `y`, over `element`. */
    follow(y: number, element: Element | null) {
      pointerY = y;
      const area = scrollAreaOf(element);
      if (area !== (edge?.area ?? null)) edge = area && { area, since: performance.now() };
    },
    stop() {
      cancelAnimationFrame(frame);
    },
  };
}
