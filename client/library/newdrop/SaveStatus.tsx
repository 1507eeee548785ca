import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { SaveState } from './draftMachine';
import { useOnline } from './useOnline';

/** The page's save state in words: the first of failed, offline, retrying, saving and saved. */
export function SaveStatus({ state, onRetry }: { state: SaveState; onRetry(): void }) {
  const { t } = useTranslation('tessel');
  const online = useOnline();
  const base = 'library.newDrop.status';
  let content: ReactNode = null;
  if (state === 'failed') {
    content = (
      <>
        {t(`${base}.failed`)}{' '}
        <button type="button" className="link-button" onClick={onRetry}>
          {t(`${base}.retry`)}
        </button>
      </>
    );
  } else if (!online && state !== 'idle') {
    content = <span title={t(`${base}.offlineKept`)}>{t(`${base}.offline`)}</span>;
  } else if (state === 'retrying') {
    content = t(`${base}.retrying`);
  } else if (state === 'saving') {
    content = t(`${base}.saving`);
  } else if (state === 'saved') {
    // Fades after 2 s (the style's doing).
    content = <span className="new-drop__saved">{t(`${base}.saved`)}</span>;
  }
  return (
    <p className="new-drop__status" role="status">
      {content}
    </p>
  );
}
