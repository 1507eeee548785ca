import type { KeyboardEvent, PointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { SIDEBAR_WIDTH, clampSidebarWidth } from '../prefs/sidebarConfig';

interface Props {
  width: number;
  onResize(width: number): void;
  /** The width is stored when a drag ends, not on every move. */
  onCommit(width: number): void;
}

/** The sidebar's right edge: drag it, or use the arrow keys. */
export function SidebarResizer({ width, onResize, onCommit }: Props) {
  const { t } = useTranslation('tessel');
  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    event.preventDefault();
    const startX = event.clientX;
    const startWidth = width;
    let last = width;
    const move = (e: globalThis.PointerEvent) => {
      last = clampSidebarWidth(startWidth + e.clientX - startX);
      onResize(last);
    };
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      onCommit(last);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = event.key === 'ArrowLeft' ? -16 : event.key === 'ArrowRight' ? 16 : 0;
    if (!step) return;
    event.preventDefault();
    const next = clampSidebarWidth(width + step);
    onResize(next);
    onCommit(next);
  };
  return (
    <div
      className="sidebar__resizer"
      role="separator"
      aria-orientation="vertical"
      aria-label={t('library.sidebar.resize')}
      aria-valuemin={SIDEBAR_WIDTH.min}
      aria-valuemax={SIDEBAR_WIDTH.max}
      aria-valuenow={width}
      tabIndex={0}
      onPointerDown={onPointerDown}
      onKeyDown={onKeyDown}
    />
  );
}
