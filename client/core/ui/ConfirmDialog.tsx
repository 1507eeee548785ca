import { AlertDialog } from 'radix-ui';
import { useTranslation } from 'react-i18next';
import { useFocusReturn } from './focus';

export interface ConfirmTexts {
  title: string;
  body: string;
  /** The button names the action. */
  button: string;
}

interface Props {
  texts: ConfirmTexts | null;
  onCancel(): void;
  onConfirm(): void;
}

/** Asks before a change that destroys something; open while it has texts. */
export function ConfirmDialog({ texts, onCancel, onConfirm }: Props) {
  const { t } = useTranslation('common');
  const focusReturn = useFocusReturn();
  return (
    <AlertDialog.Root open={texts !== null} onOpenChange={(open) => !open && onCancel()}>
      <AlertDialog.Portal>
        <AlertDialog.Overlay className="dialog-overlay" />
        {texts && (
          <AlertDialog.Content className="dialog" {...focusReturn}>
            <AlertDialog.Title className="dialog__title">{texts.title}</AlertDialog.Title>
            <AlertDialog.Description className="dialog__body">{texts.body}</AlertDialog.Description>
            <div className="dialog__actions">
              <AlertDialog.Cancel asChild>
                <button type="button" className="button button--quiet">
                  {t('actions.cancel')}
                </button>
              </AlertDialog.Cancel>
              <AlertDialog.Action asChild>
                <button type="button" className="button button--primary" onClick={onConfirm}>
                  {texts.button}
                </button>
              </AlertDialog.Action>
            </div>
          </AlertDialog.Content>
        )}
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}
