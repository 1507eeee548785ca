import { useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { errorCode } from '../../core/api/errors';
import type { ServiceClient } from '../../core/api/serviceClient';
import { registerBeforeClose } from '../../core/boot/beforeClose';
import type { Changes } from '../changes/createChanges';
import { classify, isBlank } from './content';
import type { DraftClient } from './draftMachine';
import { LinkPreviewCard } from './LinkPreviewCard';
import { SaveStatus } from './SaveStatus';
import { useDraft } from './useDraft';
import { useLinkPreview } from './useLinkPreview';

export type NewDropClient = DraftClient & Pick<ServiceClient, 'previewLink'>;

export type NewDropChanges = Pick<
  Changes,
  'draftChanged' | 'draftCommitted' | 'draftDiscarded' | 'notify'
>;

interface Props {
  client: NewDropClient;
  changes: NewDropChanges;
  /** The page goes away; its draft is finished behind it. */
  onClose(): void;
  onOpenDrop(id: string): void;
}

// Escape belongs to these when the focus is inside one.
const OWNS_ESCAPE = '[role="menu"], [role="listbox"], [role="dialog"], [data-popover]';

/** The new-drop page: a title, the text, and the preview of a single link. */
export function NewDropPage({ client, changes, onClose, onOpenDrop }: Props) {
  const { t } = useTranslation('tessel');
  const [text, setText] = useState('');
  const [title, setTitle] = useState('');
  const { machine, state } = useDraft(client, {
    onDrop: changes.draftChanged,
    onGone: onClose,
  });
  const content = classify(text);
  const preview = useLinkPreview(client, content.kind === 'link' ? content.url : null);

  function close(): void {
    onClose();
    if (!navigator.onLine && !isBlank(text)) changes.notify({ type: 'savedOffline' });
    const finishing = machine.close().then(
      (end) => {
        if (end.outcome === 'discarded') changes.draftDiscarded(end.draftId);
        if (end.outcome === 'committed') changes.draftCommitted(end.draftId, end.answer);
      },
      (error: unknown) => {
        changes.notify({ type: 'writeFailed', code: errorCode(error) });
      },
    );
    // The window waits for the draft's last steps as it waits for other writes.
    const unregister = registerBeforeClose(() => finishing);
    void finishing.finally(unregister);
  }

  function onKeyDown(event: KeyboardEvent<HTMLElement>): void {
    if (event.key !== 'Escape' || event.defaultPrevented) return;
    if ((event.target as Element).closest(OWNS_ESCAPE)) return;
    event.preventDefault();
    close();
  }

  return (
    <section className="new-drop" aria-label={t('library.views.newDrop')} onKeyDown={onKeyDown}>
      <div className="new-drop__bar">
        <SaveStatus state={state} onRetry={() => machine.retry()} />
        <button type="button" className="toolbar-button" onClick={close}>
          {t('library.newDrop.close')}
        </button>
      </div>
      <input
        className="new-drop__title"
        aria-label={t('library.newDrop.titleLabel')}
        placeholder={t('library.views.newDrop')}
        value={title}
        maxLength={500}
        onChange={(event) => {
          setTitle(event.target.value);
          machine.setTitle(event.target.value);
        }}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || event.shiftKey) return;
          event.preventDefault();
          document.getElementById('new-drop-text')?.focus();
        }}
      />
      <textarea
        id="new-drop-text"
        className="new-drop__text"
        aria-label={t('library.newDrop.textLabel')}
        placeholder={t('library.newDrop.placeholder')}
        value={text}
        autoFocus
        onChange={(event) => {
          setText(event.target.value);
          machine.setText(event.target.value);
        }}
      />
      {preview && <LinkPreviewCard preview={preview} onOpen={onOpenDrop} />}
    </section>
  );
}
