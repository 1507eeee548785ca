import type { TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import { ConfirmDialog, type ConfirmTexts } from '../../core/ui/ConfirmDialog';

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
  return (
    <ConfirmDialog
      texts={request && purgeTexts(t, request)}
      onCancel={onCancel}
      onConfirm={() => request && onConfirm(request)}
    />
  );
}

function purgeTexts(t: TFunction<'tessel'>, request: PurgeRequest): ConfirmTexts {
  const count = request.kind === 'purge' ? request.ids.length : request.count;
  const many = count === 1 ? 'one' : 'many';
  return request.kind === 'empty'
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
}
