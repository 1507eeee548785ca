import { ContextMenu } from 'radix-ui';
import { useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useLibrary } from '../LibraryContext';
import { DropMenuPopup } from './DropMenuPopup';

/**
 * The drop menu at the pointer, for the drops of the row or card under it (its whole selection
 * when it is selected). The menu key on the list opens it for the selection or the active drop.
 */
export function DropContextMenu({ children }: { children: ReactNode }) {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const [ids, setIds] = useState<string[]>([]);
  // The menu has no trigger to go back to: the focus returns where it was.
  const before = useRef<HTMLElement | null>(null);
  const onContextMenu = (event: MouseEvent<HTMLElement>) => {
    const row = (event.target as Element).closest<HTMLElement>('[data-drop-id]');
    const targets = library.targets(row?.dataset.dropId);
    // Nothing under the pointer and nothing chosen: no menu.
    if (targets.length === 0) {
      event.preventDefault();
      return;
    }
    setIds(targets);
    const active = document.activeElement;
    before.current = active instanceof HTMLElement && active !== document.body ? active : null;
  };
  const returnFocus = (event: Event) => {
    const target = before.current;
    before.current = null;
    if (!target?.isConnected) return;
    event.preventDefault();
    target.focus({ preventScroll: true });
  };
  return (
    <ContextMenu.Root modal={false}>
      <ContextMenu.Trigger asChild onContextMenu={onContextMenu}>
        {children}
      </ContextMenu.Trigger>
      <DropMenuPopup
        kit="context"
        ids={ids}
        label={t('library.list.moreActions')}
        onCloseAutoFocus={returnFocus}
      />
    </ContextMenu.Root>
  );
}
