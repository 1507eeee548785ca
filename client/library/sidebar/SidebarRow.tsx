import type { DragEvent, ReactNode } from 'react';
import { useLibrary, useLibraryState } from '../LibraryContext';
import type { ViewKey } from '../derive/viewKey';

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
  title?: string;
}

/** One view in the sidebar: a click opens it. */
export function SidebarRow({ view, icon, label, count, drag, title }: Props) {
  const library = useLibrary();
  const current = useLibraryState((state) => state.view === view);
  return (
    <button
      type="button"
      className="sidebar-row"
      aria-current={current ? 'page' : undefined}
      title={title ?? label}
      onClick={() => library.openView(view)}
      draggable={drag ? true : undefined}
      {...drag}
    >
      <span className="sidebar-row__icon">{icon}</span>
      <span className="sidebar-row__label">{label}</span>
      {count ? <span className="sidebar-row__count">{count.toLocaleString()}</span> : null}
    </button>
  );
}
