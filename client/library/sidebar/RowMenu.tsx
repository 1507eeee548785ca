import { DropdownMenu } from 'radix-ui';
import { useTranslation } from 'react-i18next';
import { itemName, type OrganisedItem, type RowAction } from './organise';
import { OptionsMenu } from './OptionsMenu';
import { loadIconSet } from '../projecticon/iconSet';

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
    <OptionsMenu
      className="sidebar-row__menu"
      label={t('library.organise.options', { name: itemName(item) })}
      // The icon set is fetched while the person reads the menu, ready for "Change icon".
      onOpen={item.kind === 'project' ? () => void loadIconSet().catch(() => undefined) : undefined}
    >
      {(later) =>
        entries.map(({ action, label, disabled }) => (
          <DropdownMenu.Item
            key={action}
            className="app-menu__item"
            disabled={disabled}
            onSelect={() => later(() => onAction(action))}
          >
            {label}
          </DropdownMenu.Item>
        ))
      }
    </OptionsMenu>
  );
}
