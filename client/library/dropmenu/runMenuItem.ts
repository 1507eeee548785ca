import { desktopBridge } from '../../core/bridge/desktopBridge';
import type { Drop } from '../../core/model/drop';
import { openOriginal } from '../actions/openOriginal';
import type { Library } from '../store/createLibrary';
import type { DropActions, OfferedActions } from './dropActions';
import type { MenuItem, MenuItemId } from './menuItems';

/** The action each item needs; an item whose action is missing is not offered. */
const NEEDS: Partial<Record<MenuItemId, keyof DropActions>> = {
  copyLink: 'copyLink',
  copyContents: 'copyContents',
  duplicate: 'duplicate',
  favorite: 'toggleFavorite',
  pin: 'togglePin',
  project: 'addToProject',
  category: 'addToCategory',
  tags: 'addTagTo',
  archive: 'toggleArchive',
  readAgain: 'reprocess',
  askAi: 'askAi',
  removeFromView: 'removeFromView',
  delete: 'deleteDrops',
  restore: 'restoreDrops',
  deleteForever: 'purgeDrops',
};

/** The groups with only the items whose action is there; empty groups go. */
export function offeredGroups(groups: MenuItem[][], actions: OfferedActions): MenuItem[][] {
  return groups
    .map((group) =>
      group.filter((item) => {
        const need = NEEDS[item.id];
        return need === undefined || actions[need] !== undefined;
      }),
    )
    .filter((group) => group.length > 0);
}

/** Does what an item says to the drops (pickers open elsewhere). */
export function runMenuItem(
  id: MenuItemId,
  drops: readonly Drop[],
  actions: OfferedActions,
  library: Library,
): void {
  const ids = drops.map((drop) => drop.id);
  const [first] = drops;
  if (!first) return;
  switch (id) {
    case 'open':
      library.revealDrop(first.id, true);
      return;
    case 'openOriginal':
      openOriginal(first);
      return;
    case 'openInSlack':
      if (first.slack?.permalink)
        desktopBridge.openExternal(first.slack.permalink).catch(() => undefined);
      return;
    case 'copyLink':
      actions.copyLink?.(first);
      return;
    case 'copyContents':
      actions.copyContents?.(first);
      return;
    case 'duplicate':
      actions.duplicate?.(first);
      return;
    case 'favorite':
      actions.toggleFavorite?.(ids);
      return;
    case 'pin':
      actions.togglePin?.(ids);
      return;
    case 'archive':
      actions.toggleArchive?.(ids);
      return;
    case 'readAgain':
      actions.reprocess?.(first.id);
      return;
    case 'askAi':
      actions.askAi?.(ids);
      return;
    case 'removeFromView':
      actions.removeFromView?.(ids);
      return;
    case 'delete':
      actions.deleteDrops?.(ids);
      return;
    case 'restore':
      actions.restoreDrops?.(ids);
      return;
    case 'deleteForever':
      actions.purgeDrops?.(ids);
      return;
    case 'project':
    case 'category':
    case 'tags':
      return;
  }
}
