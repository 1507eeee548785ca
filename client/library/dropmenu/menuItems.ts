import type { Drop } from '../../core/model/drop';
import { originalLink } from '../actions/openOriginal';
import type { ViewRemoval } from '../changes/undoable';
import type { ViewKey } from '../derive/viewKey';
import type { PickerKind } from '../pickers/pickerOptions';

export type MenuItemId =
  | 'open'
  | 'openOriginal'
  | 'copyLink'
  | 'copyContents'
  | 'duplicate'
  | 'openInSlack'
  | 'favorite'
  | 'pin'
  | 'project'
  | 'category'
  | 'tags'
  | 'archive'
  | 'readAgain'
  | 'askAi'
  | 'removeFromView'
  | 'delete'
  | 'restore'
  | 'deleteForever';

export interface MenuItem {
  id: MenuItemId;
  /** The catalogue key under `library.dropMenu`, and what it interpolates. */
  label: string;
  values?: Record<string, string | number>;
  /** The key that does the same in the list, as shown. */
  shortcut?: string;
  /** That key as `aria-keyshortcuts` names it. */
  keys?: string;
  /** Opens this picker rather than acting. */
  picker?: PickerKind;
}

export interface MenuContext {
  view: ViewKey;
  /** The assistant is there to ask about drops. */
  assistant: boolean;
  /** What removing the drops from the view would take them out of, where it applies. */
  removal: ViewRemoval | null;
}

const hasNote = (drop: Drop) => drop.kind === 'note' && (drop.note ?? '').trim() !== '';

/** The first group: opening, copying and duplicating one drop. */
function openingItems(drop: Drop): MenuItem[] {
  const items: MenuItem[] = [{ id: 'open', label: 'open', shortcut: '↵', keys: 'Enter' }];
  if (originalLink(drop)) {
    items.push(
      { id: 'openOriginal', label: 'openOriginal' },
      { id: 'copyLink', label: 'copyLink' },
    );
  }
  if (hasNote(drop)) items.push({ id: 'copyContents', label: 'copyContents' });
  if (hasNote(drop) && !drop.url) items.push({ id: 'duplicate', label: 'duplicate' });
  if (drop.url && drop.slack?.permalink) items.push({ id: 'openInSlack', label: 'openInSlack' });
  return items;
}

/** The second group: the toggles, the pickers, reading again and asking the assistant. */
function changingItems(drops: readonly Drop[], context: MenuContext): MenuItem[] {
  const all = (test: (drop: Drop) => boolean) => drops.every(test);
  const items: MenuItem[] = [
    {
      id: 'favorite',
      label: all((drop) => drop.favorite) ? 'unfavorite' : 'favorite',
      shortcut: 'F',
      keys: 'F',
    },
    {
      id: 'pin',
      label: all((drop) => drop.pinnedAt !== null) ? 'unpin' : 'pin',
      shortcut: 'P',
      keys: 'P',
    },
    { id: 'project', label: 'addToProject', picker: 'project' },
    { id: 'category', label: 'addToCategory', picker: 'category' },
    { id: 'tags', label: 'tags', picker: 'tag' },
    {
      id: 'archive',
      label: all((drop) => drop.archived) ? 'unarchive' : 'archive',
      shortcut: 'E',
      keys: 'E',
    },
  ];
  const [only] = drops;
  if (drops.length === 1 && only && only.status !== 'draft') {
    items.push({ id: 'readAgain', label: 'readAgain' });
  }
  if (context.assistant) {
    items.push(
      drops.length === 1
        ? { id: 'askAi', label: 'askAiOne' }
        : { id: 'askAi', label: 'askAiMany', values: { count: drops.length } },
    );
  }
  return items;
}

function removalItem(removal: ViewRemoval): MenuItem {
  switch (removal.kind) {
    case 'project':
      return { id: 'removeFromView', label: 'removeFromProject' };
    case 'category':
      return { id: 'removeFromView', label: 'removeFromCategory' };
    case 'tag':
      return { id: 'removeFromView', label: 'removeTag', values: { tag: removal.tag } };
  }
}

/**
 * The drop menu for the targeted drops, as groups to separate by lines; only what applies. In
 * the Trash the drops can only be opened, restored or deleted for good.
 */
export function dropMenuGroups(drops: readonly Drop[], context: MenuContext): MenuItem[][] {
  if (drops.length === 0) return [];
  const [only] = drops;
  const one = drops.length === 1 && only ? only : null;
  if (context.view === 'trash') {
    return [
      ...(one
        ? [[{ id: 'open', label: 'open', shortcut: '↵', keys: 'Enter' } satisfies MenuItem]]
        : []),
      [
        { id: 'restore', label: 'restore' },
        { id: 'deleteForever', label: 'deleteForever', shortcut: 'Del', keys: 'Delete' },
      ],
    ];
  }
  const { removal } = context;
  const last: MenuItem[] = [
    ...(removal ? [removalItem(removal)] : []),
    one
      ? { id: 'delete', label: 'delete', shortcut: 'Del', keys: 'Delete' }
      : {
          id: 'delete',
          label: 'deleteMany',
          values: { count: drops.length },
          shortcut: 'Del',
          keys: 'Delete',
        },
  ];
  return [...(one ? [openingItems(one)] : []), changingItems(drops, context), last];
}

/** Menus longer than this start with a search field. */
export const SEARCHABLE_AFTER = 10;
