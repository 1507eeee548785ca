import { MoreHorizontal } from 'lucide-react';
import { DropdownMenu } from 'radix-ui';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { itemName, type OrganisedItem, type RowAction } from './organise';

interface Props {
  item: OrganisedItem;
  /** Where the row stands among its section's rows. */
  index: number;
  total: number;
  onAction(action: RowAction): void;
}

/** "Options for {{name}}" of a category or project row. */
export function RowMenu({ item, index, total, onAction }: Props) {
  const { t } = useTranslation('tessel');
  // A dialog opens once the menu has closed and given the focus back to its button, so that
  // closing the dialog returns there.
  const chosen = useRef<RowAction | null>(null);
  const entries: { action: RowAction; label: string; disabled?: boolean }[] = [
    { action: 'rename', label: t('library.organise.rename') },
    item.kind === 'category'
      ? { action: 'describe', label: t('library.organise.editDescription') }
      : { action: 'changeIcon', label: t('library.sidebar.changeIcon') },
    { action: 'moveUp', label: t('library.sidebar.moveUp'), disabled: index === 0 },
    { action: 'moveDown', label: t('library.sidebar.moveDown'), disabled: index === total - 1 },
    // A workspace always keeps one category.
    {
      action: 'delete',
      label: t('library.organise.delete'),
      disabled: item.kind === 'category' && total === 1,
    },
  ];
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger asChild>
        <button
          type="button"
          className="sidebar-row__menu"
          aria-label={t('library.organise.options', { name: itemName(item) })}
        >
          <MoreHorizontal size={14} aria-hidden="true" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          className="app-menu"
          align="start"
          sideOffset={4}
          onCloseAutoFocus={() => {
            const action = chosen.current;
            chosen.current = null;
            if (action) onAction(action);
          }}
        >
          {entries.map(({ action, label, disabled }) => (
            <DropdownMenu.Item
              key={action}
              className="app-menu__item"
              disabled={disabled}
              onSelect={() => {
                chosen.current = action;
              }}
            >
              {label}
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
