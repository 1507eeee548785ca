import { Dialog } from 'radix-ui';
import { useId, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useFocusReturn } from './focus';

export interface Prompt {
  title: string;
  label: string;
  /** The text the field starts with. */
  value: string;
  /** Said under the title. */
  hint?: string;
  multiline?: boolean;
  maxLength?: number;
  submit: string;
}

interface Props {
  prompt: Prompt | null;
  onCancel(): void;
  onSubmit(text: string): void;
}

function PromptForm({ prompt, onSubmit }: { prompt: Prompt; onSubmit(text: string): void }) {
  const { t } = useTranslation('common');
  const [text, setText] = useState(prompt.value);
  const field = useId();
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit(text);
  };
  const common = {
    id: field,
    className: 'dialog__field',
    value: text,
    maxLength: prompt.maxLength,
  };
  return (
    <form onSubmit={submit}>
      <label className="dialog__label" htmlFor={field}>
        {prompt.label}
      </label>
      {prompt.multiline ? (
        <textarea {...common} rows={4} onChange={(event) => setText(event.target.value)} />
      ) : (
        <input {...common} type="text" onChange={(event) => setText(event.target.value)} />
      )}
      <div className="dialog__actions">
        <Dialog.Close asChild>
          <button type="button" className="button button--quiet">
            {t('actions.cancel')}
          </button>
        </Dialog.Close>
        <button type="submit" className="button button--primary">
          {prompt.submit}
        </button>
      </div>
    </form>
  );
}

/** Asks for one text (a name, a description); open while it has a prompt. */
export function PromptDialog({ prompt, onCancel, onSubmit }: Props) {
  const focusReturn = useFocusReturn();
  return (
    <Dialog.Root open={prompt !== null} onOpenChange={(open) => !open && onCancel()}>
      <Dialog.Portal>
        <Dialog.Overlay className="dialog-overlay" />
        {prompt && (
          <Dialog.Content
            className="dialog"
            {...(prompt.hint ? {} : { 'aria-describedby': undefined })}
            {...focusReturn}
          >
            <Dialog.Title className="dialog__title">{prompt.title}</Dialog.Title>
            {prompt.hint && (
              <Dialog.Description className="dialog__body">{prompt.hint}</Dialog.Description>
            )}
            <PromptForm prompt={prompt} onSubmit={onSubmit} />
          </Dialog.Content>
        )}
      </Dialog.Portal>
    </Dialog.Root>
  );
}
