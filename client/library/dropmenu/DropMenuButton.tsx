import { MoreHorizontal } from 'lucide-react';
import { DropdownMenu } from 'radix-ui';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useLibrary } from '../LibraryContext';
import { DropMenuPopup } from './DropMenuPopup';

interface Props {
  /** The drop the button belongs to; without one, the menu is for the selection. */
  dropId?: string;
  className?: string;
  /** Left out of the Tab order (a row's or card's, whose menu the menu key opens). */
  pointerOnly?: boolean;
}

/** "More actions": the drop menu for the drops the button stands for. */
export function DropMenuButton({ dropId, className, pointerOnly = false }: Props) {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const [ids, setIds] = useState<string[]>([]);
  const label = t('library.list.moreActions');
  return (
    <DropdownMenu.Root
      modal={false}
      onOpenChange={(open) => {
        if (open) setIds(library.targets(dropId));
      }}
    >
      <DropdownMenu.Trigger asChild>
        <button
          type="button"
          className={className}
          tabIndex={pointerOnly ? -1 : undefined}
          aria-label={label}
          title={label}
          data-own-click
        >
          <MoreHorizontal size={14} aria-hidden="true" />
        </button>
      </DropdownMenu.Trigger>
      <DropMenuPopup kit="dropdown" ids={ids} label={label} />
    </DropdownMenu.Root>
  );
}
