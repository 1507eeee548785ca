import { ChevronLeft, ChevronRight } from 'lucide-react';
import { ContextMenu, DropdownMenu } from 'radix-ui';
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { Drop } from '../../core/model/drop';
import { useNarrow } from '../layouts/useNarrow';
import { useLibrary, useLibraryState } from '../LibraryContext';
import { Picker } from '../pickers/Picker';
import type { PickerKind } from '../pickers/pickerOptions';
import { fold } from '../search';
import { useDropActions } from './dropActions';
import { dropMenuGroups, SEARCHABLE_AFTER, type MenuItem } from './menuItems';
import { offeredGroups, runMenuItem } from './runMenuItem';

/**
 * The two ways the menu opens: from a button and at the pointer. Their parts have the same
 * props but belong to their own root, so the body is drawn with the parts of the menu it is in.
 */
export type MenuKit = 'dropdown' | 'context';
const KITS = { dropdown: DropdownMenu, context: ContextMenu as unknown as typeof DropdownMenu };

const isDrop = (drop: Drop | undefined): drop is Drop => drop !== undefined;

/** The targeted drops as the store holds them (the Trash's in the Trash). */
function useTargetDrops(ids: readonly string[]): Drop[] {
  const byId = useLibraryState((state) => state.byId);
  const trash = useLibraryState((state) => (state.view === 'trash' ? state.trash : null));
  return useMemo(() => {
    if (trash) {
      const wanted = new Set(ids);
      return trash.filter((drop) => wanted.has(drop.id));
    }
    return ids.map((id) => byId.get(id)).filter(isDrop);
  }, [ids, byId, trash]);
}

interface Props {
  kit: MenuKit;
  ids: readonly string[];
  /** Names the menu's pop-up. */
  label: string;
}

/**
 * The drop menu's pop-up: a search field when it is long, the groups of items, and the pickers
 * as sub-menus (on narrow windows in place of the menu, with "Back").
 */
export function DropMenuBody({ kit, ids, label }: Props) {
  const M = KITS[kit];
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const actions = useDropActions();
  const narrow = useNarrow();
  const view = useLibraryState((state) => state.view);
  const drops = useTargetDrops(ids);
  const [query, setQuery] = useState('');
  const [panel, setPanel] = useState<PickerKind | null>(null);
  const box = useRef<HTMLDivElement>(null);
  const search = useRef<HTMLInputElement>(null);

  const targets = drops.map((drop) => drop.id);
  const removal = view === 'trash' ? null : (actions.viewRemoval?.(targets) ?? null);
  const groups = offeredGroups(
    dropMenuGroups(drops, { view, assistant: actions.askAi !== undefined, removal }),
    actions,
  );
  const text = (item: MenuItem) => t(`library.dropMenu.${item.label}`, item.values);
  const searchable = groups.flat().length > SEARCHABLE_AFTER;
  const wanted = fold(query.trim());
  const shown = wanted
    ? groups
        .map((group) => group.filter((item) => fold(text(item)).includes(wanted)))
        .filter((group) => group.length > 0)
    : groups;

  // The field takes the focus once the menu has placed it on itself as it opened.
  useEffect(() => {
    const frame = requestAnimationFrame(() => search.current?.focus({ preventScroll: true }));
    return () => cancelAnimationFrame(frame);
  }, []);

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape' || event.key === 'Tab') return;
    // Letters are the field's, not the menu's jump-to-item.
    event.stopPropagation();
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      box.current?.querySelector<HTMLElement>('[role="menuitem"]:not([data-disabled])')?.focus();
    }
  };

  if (panel) {
    return (
      <div ref={box}>
        <div role="menu" aria-label={label}>
          <M.Item
            className="app-menu__item"
            onSelect={(event) => {
              event.preventDefault();
              setPanel(null);
            }}
          >
            <ChevronLeft size={14} aria-hidden="true" className="app-menu__chevron" />
            <span className="app-menu__label">{t('library.dropMenu.back')}</span>
          </M.Item>
        </div>
        <Picker kind={panel} ids={targets} />
      </div>
    );
  }

  const entry = (item: MenuItem) => {
    const name = text(item);
    if (item.picker && !narrow) {
      return (
        <M.Sub key={item.id}>
          <M.SubTrigger className="app-menu__item" aria-haspopup="dialog">
            <span className="app-menu__label">{name}</span>
            <ChevronRight size={14} aria-hidden="true" className="app-menu__chevron" />
          </M.SubTrigger>
          <M.Portal>
            <M.SubContent
              className="app-menu picker-menu"
              role="dialog"
              aria-label={name}
              aria-orientation={undefined}
              sideOffset={4}
            >
              <Picker kind={item.picker} ids={targets} />
            </M.SubContent>
          </M.Portal>
        </M.Sub>
      );
    }
    const picker = item.picker;
    return (
      <M.Item
        key={item.id}
        className="app-menu__item"
        aria-keyshortcuts={item.keys}
        onSelect={(event) => {
          if (picker) {
            event.preventDefault();
            setPanel(picker);
            return;
          }
          runMenuItem(item.id, drops, actions, library);
        }}
      >
        <span className="app-menu__label">{name}</span>
        {item.shortcut && (
          <span className="app-menu__shortcut" aria-hidden="true">
            {item.shortcut}
          </span>
        )}
        {picker && <ChevronRight size={14} aria-hidden="true" className="app-menu__chevron" />}
      </M.Item>
    );
  };

  return (
    <div ref={box}>
      {searchable && (
        <input
          ref={search}
          className="app-menu__search"
          type="text"
          aria-label={t('library.dropMenu.search')}
          placeholder={t('library.dropMenu.search')}
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          onKeyDown={onSearchKey}
        />
      )}
      {shown.length === 0 ? (
        <p className="app-menu__empty">{t('library.dropMenu.noMatch')}</p>
      ) : (
        <div role="menu" aria-label={label}>
          {shown.map((group, index) => [
            index > 0 && <M.Separator key={`line-${index}`} className="app-menu__separator" />,
            ...group.map(entry),
          ])}
        </div>
      )}
    </div>
  );
}
