import {
  DndContext,
  MouseSensor,
  useDraggable,
  useSensor,
  useSensors,
  type DragStartEvent,
} from '@dnd-kit/core';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { DRAG_THRESHOLD_PX } from '../drag/dropDrag';
import { edgeScroller } from '../drag/edgeScroll';
import { boundaryAt, landingIndex } from './reorder';

export const ROW_ATTRIBUTE = 'data-reorder-row';

// Screen readers move rows with Alt and the arrows or the row's menu; a mouse drag says nothing.
const QUIET = {
  announcements: {
    onDragStart: () => undefined,
    onDragMove: () => undefined,
    onDragOver: () => undefined,
    onDragEnd: () => undefined,
    onDragCancel: () => undefined,
  },
  screenReaderInstructions: { draggable: '' },
};

interface Props {
  /** The keys of the rows shown, in order. */
  keys: readonly string[];
  onMove(key: string, index: number): void;
  /** The rows, told where the insertion line stands while a row is dragged. */
  children(boundary: number | null): ReactNode;
}

interface Dragging {
  boundary: number | null;
  stop(): void;
}

/**
 * Rows that a mouse drag puts in a new place: past 5 pixels a line shows where the row would
 * land, an edge of the scrolling area scrolls it, Escape cancels and the release moves it.
 */
export function ReorderRows({ keys, onMove, children }: Props) {
  const sensors = useSensors(
    useSensor(MouseSensor, { activationConstraint: { distance: DRAG_THRESHOLD_PX } }),
  );
  const [boundary, setBoundary] = useState<number | null>(null);
  const dragging = useRef<Dragging | null>(null);
  useEffect(() => () => dragging.current?.stop(), []);

  function start({ activatorEvent }: DragStartEvent) {
    const origin = activatorEvent.target instanceof Element ? activatorEvent.target : null;
    const rows = origin?.closest(`[${ROW_ATTRIBUTE}]`)?.parentElement;
    if (!rows || !(activatorEvent instanceof MouseEvent)) return;
    const scroller = edgeScroller();
    let y = activatorEvent.clientY;
    const place = () => {
      const middles = [...rows.querySelectorAll(`:scope > [${ROW_ATTRIBUTE}]`)].map((row) => {
        const box = row.getBoundingClientRect();
        return box.top + box.height / 2;
      });
      const at = boundaryAt(middles, y);
      if (dragging.current) dragging.current.boundary = at;
      setBoundary(at);
    };
    const follow = (event: MouseEvent) => {
      y = event.clientY;
      scroller.follow(y, document.elementFromPoint(event.clientX, event.clientY));
      place();
    };
    window.addEventListener('mousemove', follow, true);
    window.addEventListener('scroll', place, true);
    dragging.current = {
      boundary: null,
      stop() {
        window.removeEventListener('mousemove', follow, true);
        window.removeEventListener('scroll', place, true);
        scroller.stop();
      },
    };
    place();
  }

  function finish(): number | null {
    const at = dragging.current?.boundary ?? null;
    dragging.current?.stop();
    dragging.current = null;
    setBoundary(null);
    return at;
  }

  return (
    <DndContext
      sensors={sensors}
      autoScroll={false}
      accessibility={QUIET}
      onDragStart={start}
      onDragCancel={finish}
      onDragEnd={({ active }) => {
        const at = finish();
        const from = keys.indexOf(String(active.id));
        if (at !== null && from >= 0) onMove(String(active.id), landingIndex(at, from));
      }}
    >
      {children(boundary)}
    </DndContext>
  );
}

interface RowProps {
  id: string;
  /** The line that shows where a dragged row would land: above this row, or below it. */
  insertion: Insertion;
  children: ReactNode;
}

export type Insertion = 'before' | 'after' | null;

const ROW = 'sidebar-row-with-menu';

/** One row that can be dragged; its own buttons keep their keys and names. */
export function ReorderRow({ id, insertion, children }: RowProps) {
  const { setNodeRef, listeners, isDragging } = useDraggable({ id });
  const className = [
    ROW,
    insertion && `${ROW}--insert-${insertion}`,
    isDragging && `${ROW}--dragging`,
  ]
    .filter(Boolean)
    .join(' ');
  return (
    <div ref={setNodeRef} className={className} {...{ [ROW_ATTRIBUTE]: id }} {...listeners}>
      {children}
    </div>
  );
}
