import {
  Archive,
  ArchiveRestore,
  FolderPlus,
  Hash,
  Pin,
  PinOff,
  RotateCcw,
  Shapes,
  Star,
  StarOff,
  Trash2,
  X,
  type LucideIcon,
} from 'lucide-react';
import { Popover } from 'radix-ui';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { Drop } from '../../core/model/drop';
import { useLibrary, useLibraryState } from '../LibraryContext';
import { Picker } from '../pickers/Picker';
import type { PickerKind } from '../pickers/pickerOptions';
import { useDropActions } from './dropActions';
import { DropMenuButton } from './DropMenuButton';
import { BULK_MAX, selectionBarShown } from './selectionBar';

interface BarButtonProps {
  icon: LucideIcon;
  label: string;
  onClick?(): void;
  danger?: boolean;
}

/** A bar button: its icon and label, folded to the icon when the bar is narrow. */
function BarButton({ icon: Icon, label, onClick, danger }: BarButtonProps) {
  return (
    <button
      type="button"
      className={
        danger ? 'selection-bar__button selection-bar__button--danger' : 'selection-bar__button'
      }
      aria-label={label}
      title={label}
      onClick={onClick}
    >
      <Icon size={14} aria-hidden="true" />
      <span className="selection-bar__text">{label}</span>
    </button>
  );
}

const PICKER_ICONS: Record<PickerKind, LucideIcon> = {
  project: FolderPlus,
  category: Shapes,
  tag: Hash,
};

function PickerButton({ kind, label, ids }: { kind: PickerKind; label: string; ids: string[] }) {
  const Icon = PICKER_ICONS[kind];
  return (
    <Popover.Root>
      <Popover.Trigger asChild>
        <button type="button" className="selection-bar__button" aria-label={label} title={label}>
          <Icon size={14} aria-hidden="true" />
          <span className="selection-bar__text">{label}</span>
        </button>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content
          className="app-menu picker-menu"
          aria-label={label}
          sideOffset={4}
          align="start"
        >
          <Picker kind={kind} ids={ids} />
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}

const isDrop = (drop: Drop | undefined): drop is Drop => drop !== undefined;

/** Above the list while drops are selected: what can be done to all of them at once. */
export function SelectionBar() {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const actions = useDropActions();
  const shown = useLibraryState(selectionBarShown);
  const ids = useLibraryState((state) => state.selection.ids);
  const view = useLibraryState((state) => state.view);
  const byId = useLibraryState((state) => state.byId);
  const drops = useMemo(() => ids.map((id) => byId.get(id)).filter(isDrop), [ids, byId]);
  if (!shown) return null;
  const count = ids.length;
  const all = (test: (drop: Drop) => boolean) => drops.length > 0 && drops.every(test);
  const list = [...ids];
  const removal = view === 'trash' ? null : (actions.viewRemoval?.(list) ?? null);
  const removalLabel =
    removal?.kind === 'project'
      ? t('library.dropMenu.removeFromProject')
      : removal?.kind === 'category'
        ? t('library.dropMenu.removeFromCategory')
        : removal
          ? t('library.dropMenu.removeTag', { tag: removal.tag })
          : '';

  const tools = () => {
    if (view === 'trash') {
      return (
        <>
          {actions.restoreDrops && (
            <BarButton
              icon={RotateCcw}
              label={t('library.selectionBar.restore')}
              onClick={() => actions.restoreDrops?.(list)}
            />
          )}
          {actions.purgeDrops && (
            <BarButton
              icon={Trash2}
              danger
              label={t('library.selectionBar.deleteForever')}
              onClick={() => actions.purgeDrops?.(list)}
            />
          )}
        </>
      );
    }
    if (count > BULK_MAX) {
      return (
        <span className="selection-bar__note">
          {t('library.selectionBar.upTo', { max: BULK_MAX })}
        </span>
      );
    }
    const favorite = all((drop) => drop.favorite);
    const pinned = all((drop) => drop.pinnedAt !== null);
    const archived = all((drop) => drop.archived);
    return (
      <>
        {actions.toggleFavorite && (
          <BarButton
            icon={favorite ? StarOff : Star}
            label={t(
              favorite ? 'library.selectionBar.unfavorite' : 'library.selectionBar.favorite',
            )}
            onClick={() => actions.toggleFavorite?.(list)}
          />
        )}
        {actions.togglePin && (
          <BarButton
            icon={pinned ? PinOff : Pin}
            label={t(pinned ? 'library.selectionBar.unpin' : 'library.selectionBar.pin')}
            onClick={() => actions.togglePin?.(list)}
          />
        )}
        {actions.addToProject && (
          <PickerButton kind="project" label={t('library.selectionBar.project')} ids={list} />
        )}
        {actions.addToCategory && (
          <PickerButton kind="category" label={t('library.selectionBar.category')} ids={list} />
        )}
        {actions.addTagTo && (
          <PickerButton kind="tag" label={t('library.selectionBar.tags')} ids={list} />
        )}
        {removal && actions.removeFromView && (
          <BarButton icon={X} label={removalLabel} onClick={() => actions.removeFromView?.(list)} />
        )}
        {actions.toggleArchive && (
          <BarButton
            icon={archived ? ArchiveRestore : Archive}
            label={t(archived ? 'library.dropMenu.unarchive' : 'library.selectionBar.archive')}
            onClick={() => actions.toggleArchive?.(list)}
          />
        )}
        {actions.deleteDrops && (
          <BarButton
            icon={Trash2}
            danger
            label={t('library.selectionBar.delete')}
            onClick={() => actions.deleteDrops?.(list)}
          />
        )}
        <DropMenuButton className="selection-bar__button" />
      </>
    );
  };

  return (
    <div className="selection-bar" role="toolbar" aria-label={t('library.selectionBar.label')}>
      <span className="selection-bar__count" role="status">
        {t('library.selectionBar.selected', { count })}
      </span>
      <div className="selection-bar__tools">{tools()}</div>
      <BarButton
        icon={X}
        label={t('library.selectionBar.clear')}
        onClick={() => library.clearSelection()}
      />
    </div>
  );
}
