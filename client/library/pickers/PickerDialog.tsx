import { Dialog } from 'radix-ui';
import { useTranslation } from 'react-i18next';
import { useFocusReturn } from '../../core/ui/focus';
import { Picker } from './Picker';
import type { PickerKind } from './pickerOptions';

export interface Picking {
  kind: PickerKind;
  ids: string[];
}

/** The picker of M, C or T, in a dialog over the library; closing it gives the focus back. */
export function PickerDialog({ picking, onClose }: { picking: Picking | null; onClose(): void }) {
  const { t } = useTranslation('tessel');
  const focusReturn = useFocusReturn();
  return (
    <Dialog.Root open={picking !== null} onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="dialog-overlay" />
        {picking && (
          <Dialog.Content
            className="dialog picker-dialog"
            aria-describedby={undefined}
            {...focusReturn}
          >
            <Dialog.Title className="dialog__title">
              {t(`library.pickers.title.${picking.kind}`, { count: picking.ids.length })}
            </Dialog.Title>
            <Picker kind={picking.kind} ids={picking.ids} />
          </Dialog.Content>
        )}
      </Dialog.Portal>
    </Dialog.Root>
  );
}
