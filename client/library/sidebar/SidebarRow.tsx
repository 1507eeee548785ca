import type { DragEvent, KeyboardEvent, ReactNode } from 'react';
import { useLibrary, useLibraryState } from '../LibraryContext';
import type { ViewKey } from '../derive/viewKey';
import type { DropTarget } from '../changes/dropTargets';
import { targetValue } from '../drag/dropTargets';

export interface RowDrag {
  onDragStart(event: DragEvent<HTMLElement>): void;
  onDragOver(event: DragEvent<HTMLElement>): void;
  onDrop(event: DragEvent<HTMLElement>): void;
}

interface Props {
  view: ViewKey;
  icon: ReactNode;
  label: string;
  /** Zero is not shown. */
  count?: number;
  drag?: RowDrag;
  /** A row that can be dragged moves by keys too: Alt with the up or down arrow. */
  onMove?(by: -1 | 1): void;
  title?: string;
  /** Dragged drops can be dropped here. */
  target?: DropTarget;
}

/** One view in the sidebar: a click opens it. */
export function SidebarRow({ view, icon, label, count, drag, onMove, title, target }: Props) {
  const library = useLibrary();
  const current = useLibraryState((state) => state.view === view);
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    const by = event.key === 'ArrowUp' ? -1 : event.key === 'ArrowDown' ? 1 : 0;
    if (!onMove || !by || !event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    onMove(by);
  };
  return (
    <button
      type="button"
      className="sidebar-row"
      aria-current={current ? 'page' : undefined}
      aria-keyshortcuts={onMove ? 'Alt+ArrowUp Alt+ArrowDown' : undefined}
      title={title ?? label}
      onClick={() => library.openView(view)}
      onKeyDown={onKeyDown}
      draggable={drag ? true : undefined}
      data-drop-target={target && targetValue(target)}
      {...drag}
    >
      <span className="sidebar-row__icon">{icon}</span>
      <span className="sidebar-row__label">{label}</span>
      {count ? <span className="sidebar-row__count">{count.toLocaleString()}</span> : null}
    </button>
  );
}
