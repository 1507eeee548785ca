import { desktopBridge } from '../../core/bridge/desktopBridge';
import type { Drop } from '../../core/model/drop';

/** A drop's own link, else the message it came from. */
export function originalLink(drop: Pick<Drop, 'url' | 'slack'>): string | null {
  return drop.url ?? drop.slack?.permalink ?? null;
}

/** Opens the original in the user's browser; a drop without a link does nothing. */
export function openOriginal(drop: Pick<Drop, 'url' | 'slack'>): void {
  const link = originalLink(drop);
  if (link) desktopBridge.openExternal(link).catch(() => undefined);
}
