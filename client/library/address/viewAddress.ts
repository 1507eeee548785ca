import type { ViewKey } from '../derive/viewKey';

/** Parameters that belong to the screen being left, not to the view being entered. */
const DROPPED = ['ask', 'guides'];

/**
 * The address of a view: the current one with `view` set and the dropped parameters gone; null
 * when that is the address already.
 */
export function viewAddress(current: string, view: ViewKey): string | null {
  const url = new URL(current);
  const params = new URLSearchParams(url.search);
  params.set('view', view);
  for (const name of DROPPED) params.delete(name);
  const search = params.toString();
  const next = `${url.pathname}${search ? `?${search}` : ''}${url.hash}`;
  return next === `${url.pathname}${url.search}${url.hash}` ? null : next;
}
