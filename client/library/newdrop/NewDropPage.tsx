import { useEffect, useState, type KeyboardEvent, type MutableRefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { errorCode } from '../../core/api/errors';
import type { ServiceClient } from '../../core/api/serviceClient';
import { registerBeforeClose } from '../../core/boot/beforeClose';
import type { Changes } from '../changes/createChanges';
import { useLibraryState } from '../LibraryContext';
import { classify, isBlank } from './content';
import type { DraftClient } from './draftMachine';
import { LinkChips } from './LinkChips';
import { LinkPreviewCard } from './LinkPreviewCard';
import { Retagger } from './retag';
import { SaveStatus } from './SaveStatus';
import { seedText, type NewDropSeed } from './seed';
import { shownTitle } from './shownTitle';
import { useDraft } from './useDraft';
import { useLinkPreview } from './useLinkPreview';
import type { OpenPage } from './useNewDropOpening';
import { useNoteLinks } from './useNoteLinks';

export type NewDropClient = DraftClient &
  Pick<ServiceClient, 'previewLink' | 'saveNoteLinks' | 'retagNote'>;

export type NewDropChanges = Pick<
  Changes,
  'draftChanged' | 'draftCommitted' | 'draftDiscarded' | 'notify'
>;

interface Props {
  seed: NewDropSeed;
  /** Set to this page while it is open, so that a new opening can replace it. */
  pageRef: MutableRefObject<OpenPage | null>;
  client: NewDropClient;
  changes: NewDropChanges;
  /** The page goes away; its draft is finished behind it. */
  onClose(): void;
  onOpenDrop(id: string): void;
}

// Escape belongs to these when the focus is inside one.
const OWNS_ESCAPE = '[role="menu"], [role="listbox"], [role="dialog"], [data-popover]';

/** The new-drop page: a title, the text, and the preview of a single link. */
export function NewDropPage({ seed, pageRef, client, changes, onClose, onOpenDrop }: Props) {
  const { t } = useTranslation('tessel');
  const [text, setText] = useState(() => seedText(seed));
  const [title, setTitle] = useState('');
  const [retagger] = useState(() => new Retagger(client));
  const { machine, state } = useDraft(client, {
    onDrop: changes.draftChanged,
    onGone: onClose,
    onCommitted(id, committed) {
      if (classify(committed).kind === 'note') retagger.committedWith(id, committed);
    },
  });
  const content = classify(text);
  const preview = useLinkPreview(client, content.kind === 'link' ? content.url : null);
  const draftId = state === 'idle' ? null : machine.id;
  const drop = useLibraryState((library) =>
    draftId === null ? undefined : library.byId.get(draftId),
  );
  const linkStates = useNoteLinks(client, draftId, content.kind === 'note' ? content.links : []);
  // Until a title is typed, the drop's title follows a read preview.
  const typed = title.trim() !== '';
  const following =
    preview?.state === 'ready' && preview.preview.title ? preview.preview.title : null;
  useEffect(() => {
    if (!typed) machine.setTitle(following);
  }, [machine, typed, following]);
  useEffect(() => () => retagger.stop(), [retagger]);
  // The seed is the page's first text, and makes its draft at once.
  const [firstText] = useState(text);
  useEffect(() => {
    if (firstText !== '') machine.setText(firstText);
  }, [machine, firstText]);
  const shown = shownTitle({ typed: title, following, drop });

  useEffect(() => {
    const handle: OpenPage = { close, insert };
    pageRef.current = handle;
    return () => {
      if (pageRef.current === handle) pageRef.current = null;
    };
  });

  function changeText(next: string): void {
    setText(next);
    machine.setText(next);
    retagger.edited(next);
  }

  function insert(added: string): void {
    const separator = text === '' || /\s$/.test(text) ? '' : '\n';
    changeText(`${text}${separator}${added}`);
    const editor = document.getElementById('new-drop-text');
    if (editor instanceof HTMLTextAreaElement) {
      editor.focus();
      // After React has put the longer text in.
      requestAnimationFrame(() =>
        editor.setSelectionRange(editor.value.length, editor.value.length),
      );
    }
  }

  function close(): void {
    pageRef.current = null;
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
    const retagged = finishing.then(() => retagger.flush());
    // The window waits for the draft's last steps as it waits for other writes.
    const unregister = registerBeforeClose(() => retagged);
    void retagged.finally(unregister);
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
        value={shown.text}
        maxLength={500}
        aria-describedby={shown.pickedByAi ? 'new-drop-picked' : undefined}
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
      {shown.pickedByAi && (
        <p id="new-drop-picked" className="new-drop__picked">
          {t('library.newDrop.pickedByAi')}
        </p>
      )}
      <textarea
        id="new-drop-text"
        className="new-drop__text"
        aria-label={t('library.newDrop.textLabel')}
        placeholder={t('library.newDrop.placeholder')}
        value={text}
        autoFocus
        onChange={(event) => changeText(event.target.value)}
      />
      {content.kind === 'note' && (
        <LinkChips links={content.links} states={linkStates} onOpen={onOpenDrop} />
      )}
      {preview && <LinkPreviewCard preview={preview} onOpen={onOpenDrop} />}
    </section>
  );
}
