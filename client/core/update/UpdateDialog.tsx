import { Dialog } from 'radix-ui';
import { useTranslation } from 'react-i18next';
import { useFocusReturn } from '../ui/focus';
import { updateStore, useUpdateState } from './updateStore';

/** Asks, once per version, whether to restart into the downloaded update now. */
export function UpdateDialog() {
  const { t } = useTranslation('desktop');
  const store = updateStore();
  const { version, prompt } = useUpdateState(store);
  const focusReturn = useFocusReturn();
  return (
    <Dialog.Root
      open={prompt && version !== null}
      onOpenChange={(open) => (open ? store.openDialog() : store.closeDialog())}
    >
      <Dialog.Portal>
        <Dialog.Overlay className="dialog-overlay" />
        <Dialog.Content className="dialog" {...focusReturn}>
          <Dialog.Title className="dialog__title">{t('update.dialogTitle')}</Dialog.Title>
          <Dialog.Description className="dialog__body">
            {t('update.dialogBody', { version })}
          </Dialog.Description>
          <div className="dialog__actions">
            <Dialog.Close asChild>
              <button type="button" className="button button--quiet">
                {t('update.later')}
              </button>
            </Dialog.Close>
            <button
              type="button"
              className="button button--primary"
              onClick={() => void store.install()}
            >
              {t('update.restart')}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
