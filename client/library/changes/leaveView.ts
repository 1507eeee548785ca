import type { Library } from '../store/createLibrary';

/**
 * The drop the panel goes to when the targeted drops may leave the list: the first one after the
 * last targeted drop that is not targeted, else the nearest such one before it, else none.
 */
export function chooseMoveTo(library: Library, ids: readonly string[]): string | null {
  const state = library.store.getState();
  const list = library.select.visibleIds(state);
  const index = library.select.visibleIndex(state);
  const targeted = new Set(ids);
  let last = -1;
  for (const id of targeted) last = Math.max(last, index.get(id) ?? -1);
  if (last < 0) return null;
  for (let at = last + 1; at < list.length; at += 1) {
    if (!targeted.has(list[at] as string)) return list[at] as string;
  }
  for (let at = last - 1; at >= 0; at -= 1) {
    if (!targeted.has(list[at] as string)) return list[at] as string;
  }
  return null;
}

/**
 * After a change that may have taken drops out of the list: they no longer stay for the New
 * chip, and when the active drop left, the panel follows to `moveTo` or closes.
 */
export function followLeavingDrops(
  library: Library,
  ids: readonly string[],
  moveTo: string | null,
): void {
  const state = library.store.getState();
  const gone = new Set(ids);
  if (Object.keys(state.keep).some((id) => gone.has(id))) {
    library.store.setState({
      keep: Object.fromEntries(
        Object.keys(state.keep)
          .filter((id) => !gone.has(id))
          .map((id) => [id, true as const]),
      ),
    });
  }
  const { activeId, panelOpen } = library.store.getState();
  if (activeId === null || library.select.visibleIndex(library.store.getState()).has(activeId)) {
    return;
  }
  if (moveTo === null) {
    library.store.setState({ activeId: null, panelOpen: false });
    return;
  }
  if (library.store.getState().selection.ids.length === 0) {
    library.store.setState({ selection: { ids: [moveTo], anchor: moveTo } });
  }
  if (panelOpen) library.openDrop(moveTo);
  else library.store.setState({ activeId: moveTo });
}
