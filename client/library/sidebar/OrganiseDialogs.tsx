import { useTranslation } from 'react-i18next';
import { ConfirmDialog } from '../../core/ui/ConfirmDialog';
import { PromptDialog, type Prompt } from '../../core/ui/PromptDialog';
import { itemName, type OrganiseChanges, type RowDialog } from './organise';

interface Props {
  dialog: RowDialog | null;
  changes: OrganiseChanges;
  onClose(): void;
}

/** Renaming, describing and deleting a category or project from its row's menu. */
export function OrganiseDialogs({ dialog, changes, onClose }: Props) {
  const { t } = useTranslation('tessel');
  const base = 'library.organise';
  const item = dialog?.item;
  let prompt: Prompt | null = null;
  if (item && dialog.action === 'rename') {
    prompt = {
      title: t(`${base}.rename${item.kind === 'project' ? 'Project' : 'Category'}`),
      label: t(`${base}.name`),
      value: itemName(item),
      maxLength: item.kind === 'project' ? 80 : 64,
      submit: t(`${base}.save`),
    };
  } else if (item?.kind === 'category' && dialog?.action === 'describe') {
    prompt = {
      title: t(`${base}.describeTitle`, { name: itemName(item) }),
      hint: t(`${base}.describeHint`),
      label: t(`${base}.description`),
      value: item.category.description,
      multiline: true,
      maxLength: 300,
      submit: t(`${base}.save`),
    };
  }

  function submit(text: string) {
    onClose();
    if (!item) return;
    if (dialog?.action === 'describe' && item.kind === 'category') {
      void changes.describeCategory(item.category.slug, text);
      return;
    }
    const name = text.trim();
    if (!name || name === itemName(item)) return;
    if (item.kind === 'project') void changes.updateProject(item.project.id, { name });
    else void changes.renameCategory(item.category.slug, name);
  }

  const deleting = item && dialog.action === 'delete' ? item : null;
  const many = deleting?.count === 1 ? 'one' : 'many';
  return (
    <>
      <PromptDialog prompt={prompt} onCancel={onClose} onSubmit={submit} />
      <ConfirmDialog
        texts={
          deleting && {
            title: t(`${base}.delete${deleting.kind === 'project' ? 'Project' : 'Category'}`, {
              name: itemName(deleting),
            }),
            body: t(`${base}.${deleting.kind}Body.${many}`, { count: deleting.count }),
            button: t(`${base}.delete`),
          }
        }
        onCancel={onClose}
        onConfirm={() => {
          onClose();
          if (deleting?.kind === 'project') void changes.deleteProject(deleting.project.id);
          else if (deleting) void changes.deleteCategory(deleting.category.slug);
        }}
      />
    </>
  );
}
