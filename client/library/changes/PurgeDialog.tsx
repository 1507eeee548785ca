import { AlertDialog } from 'radix-ui';
import { useTranslation } from 'react-i18next';

/** Deleting for good, waiting for the person's yes: some drops, or the whole Trash. */
export type PurgeRequest = { kind: 'purge'; ids: string[] } | { kind: 'empty'; count: number };

interface Props {
  request: PurgeRequest | null;
  onCancel(): void;
  onConfirm(request: PurgeRequest): void;
}

/** Asks before drops leave the Trash for good, as nothing can take that back. */
export function PurgeDialog({ request, onCancel, onConfirm }: Props) {
  const { t } = useTranslation('tessel');
  const count =
    request === null ? 0 : request.kind === 'purge' ? request.ids.length : request.count;
  const many = count === 1 ? 'one' : 'many';
  const texts =
    request?.kind === 'empty'
      ? {
          title: t('library.trash.emptyTitle'),
          body: t(`library.trash.emptyBody.${many}`, { count }),
          button: t('library.trash.empty'),
        }
      : {
          title: t(`library.trash.purgeTitle.${many}`, { count }),
          body: t(`library.trash.purgeBody.${many}`, { count }),
          button: t(`library.trash.purgeButton.${many}`, { count }),
        };
  return (
    <AlertDialog.Root open={request !== null} onOpenChange={(open) => !open && onCancel()}>
      <AlertDialog.Portal>
        <AlertDialog.Overlay className="dialog-overlay" />
        <AlertDialog.Content className="dialog">
          <AlertDialog.Title className="dialog__title">{texts.title}</AlertDialog.Title>
          <AlertDialog.Description className="dialog__body">{texts.body}</AlertDialog.Description>
          <div className="dialog__actions">
            <AlertDialog.Cancel asChild>
              <button type="button" className="button button--quiet">
                {t('library.trash.cancel')}
              </button>
            </AlertDialog.Cancel>
            <AlertDialog.Action asChild>
              <button
                type="button"
                className="button button--primary"
                onClick={() => request && onConfirm(request)}
              >
                {texts.button}
              </button>
            </AlertDialog.Action>
          </div>
        </AlertDialog.Content>
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}
