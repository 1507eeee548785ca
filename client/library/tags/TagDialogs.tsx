import { useTranslation } from 'react-i18next';
import { normaliseTag, TAG_MAX_LENGTH } from '../../core/model/tags';
import { ConfirmDialog, type ConfirmTexts } from '../../core/ui/ConfirmDialog';
import { PromptDialog } from '../../core/ui/PromptDialog';
import type { Changes } from '../changes/createChanges';
import { useDeferredCounts } from '../LibraryContext';
import { MergeTagDialog } from './MergeTagDialog';
import { renameStep, type TagDialog } from './tagDialog';

interface Props {
  dialog: TagDialog | null;
  onDialog(next: TagDialog | null): void;
  changes: Pick<Changes, 'renameTag' | 'deleteTag'>;
}

/** Renaming, merging and deleting a tag: the prompt, the list and the confirmations. */
export function TagDialogs({ dialog, onDialog, changes }: Props) {
  const { t } = useTranslation('tessel');
  const tags = useDeferredCounts().tags;
  const countOf = (tag: string) => tags.find(([other]) => other === tag)?.[1] ?? 0;
  const close = () => onDialog(null);
  const base = 'library.tagDialogs';

  function rename(from: string, typed: string) {
    const step = renameStep(from, normaliseTag(typed), (tag) => countOf(tag) > 0);
    if (step?.kind === 'confirmMerge') {
      onDialog(step);
      return;
    }
    close();
    if (step?.kind === 'retag') void changes.renameTag(step.from, step.to);
  }

  const confirm = confirmation(dialog);
  function confirmation(open: TagDialog | null): { texts: ConfirmTexts; run(): void } | null {
    if (open?.kind === 'confirmMerge') {
      const { from, to } = open;
      return {
        texts: {
          title: t(`${base}.existsTitle`, { tag: to }),
          body: t(`${base}.existsBody`, { from, tag: to }),
          button: t(`${base}.merge`),
        },
        run: () => void changes.renameTag(from, to),
      };
    }
    if (open?.kind !== 'delete') return null;
    const { tag } = open;
    const count = countOf(tag);
    return {
      texts: {
        title: t(`${base}.deleteTitle`, { tag }),
        body: t(`${base}.deleteBody.${count === 1 ? 'one' : 'many'}`, { count }),
        button: t(`${base}.delete`),
      },
      run: () => void changes.deleteTag(tag),
    };
  }

  return (
    <>
      <PromptDialog
        prompt={
          dialog?.kind === 'rename'
            ? {
                title: t(`${base}.renameTitle`, { tag: dialog.tag }),
                label: t(`${base}.name`),
                value: dialog.tag,
                maxLength: TAG_MAX_LENGTH + 8,
                submit: t(`${base}.save`),
              }
            : null
        }
        onCancel={close}
        onSubmit={(typed) => dialog?.kind === 'rename' && rename(dialog.tag, typed)}
      />
      <MergeTagDialog
        tag={dialog?.kind === 'merge' ? dialog.tag : null}
        tags={tags}
        onClose={close}
        onPick={(into) =>
          dialog?.kind === 'merge' && onDialog({ kind: 'confirmMerge', from: dialog.tag, to: into })
        }
      />
      <ConfirmDialog
        texts={confirm?.texts ?? null}
        onCancel={close}
        onConfirm={() => {
          close();
          confirm?.run();
        }}
      />
    </>
  );
}
