import { ContextMenu, DropdownMenu } from 'radix-ui';
import { DropMenuBody, type MenuKit } from './DropMenuBody';

interface Props {
  kit: MenuKit;
  ids: string[];
  label: string;
  onCloseAutoFocus?(event: Event): void;
}

/**
 * The pop-up of the drop menu: it holds a search field beside the menu itself, so it is named
 * as a dialog rather than being the menu.
 */
export function DropMenuPopup({ kit, ids, label, onCloseAutoFocus }: Props) {
  const Content = kit === 'dropdown' ? DropdownMenu.Content : ContextMenu.Content;
  const Portal = kit === 'dropdown' ? DropdownMenu.Portal : ContextMenu.Portal;
  return (
    <Portal>
      <Content
        className="app-menu drop-menu"
        role="dialog"
        aria-label={label}
        aria-orientation={undefined}
        collisionPadding={8}
        onCloseAutoFocus={onCloseAutoFocus}
      >
        <DropMenuBody kit={kit} ids={ids} label={label} />
      </Content>
    </Portal>
  );
}
