import type { ViewKey } from '../derive/viewKey';

/** Parameters that belong to the screen being left, not to the view being entered. */
const DROPPED = ['ask', 'guides'];

/** Parameters that are used once: a reload must not open the drop again. */
const USED_ONCE = ['drop', 'workspace'];

/** The current address with its query changed by `edit`; null when it would not change. */
function editedAddress(current: string, edit: (params: URLSearchParams) => void): string | null {
  const url = new URL(current);
  const params = new URLSearchParams(url.search);
  edit(params);
  const search = params.toString();
  const next = `${url.pathname}${search ? `?${search}` : ''}${url.hash}`;
  return next === `${url.pathname}${url.search}${url.hash}` ? null : next;
}

/**
 * The address of a view: the current one with `view` set and the dropped parameters gone; null
 * when that is the address already.
 */
export function viewAddress(current: string, view: ViewKey): string | null {
  return editedAddress(current, (params) => {
    params.set('view', view);
    for (const name of DROPPED) params.delete(name);
  });
}

/** The address once the drop it names has been opened; null when it names none. */
export function usedAddress(current: string): string | null {
  return editedAddress(current, (params) => {
    for (const name of USED_ONCE) params.delete(name);
  });
}
