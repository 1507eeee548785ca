import { MoreHorizontal } from 'lucide-react';
import { DropdownMenu } from 'radix-ui';
import { useState, type ReactNode } from 'react';

interface Props {
  label: string;
  className: string;
  /** The menu opens. */
  onOpen?(): void;
  /** The menu's items, given `later`: what it is handed runs once the menu has closed. */
  children(later: (run: () => void) => void): ReactNode;
}

/**
 * A "…" button and its menu. A dialog an item opens waits until the menu has closed and given the
 * focus back to the button, so that closing the dialog returns there.
 */
export function OptionsMenu({ label, className, onOpen, children }: Props) {
  const [pending, setPending] = useState<{ run(): void } | null>(null);
  const later = (run: () => void) => setPending({ run });
  return (
    <DropdownMenu.Root modal={false} onOpenChange={(open) => open && onOpen?.()}>
      <DropdownMenu.Trigger asChild>
        <button type="button" className={className} aria-label={label}>
          <MoreHorizontal size={14} aria-hidden="true" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          className="app-menu"
          align="start"
          sideOffset={4}
          onCloseAutoFocus={() => {
            setPending(null);
            pending?.run();
          }}
        >
          {children(later)}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
