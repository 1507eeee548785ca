import { useTranslation } from 'react-i18next';
import { useLibraryState } from '../LibraryContext';

/** Above the Trash's list: how long deleted drops stay, and emptying it. */
export function TrashNote({ onEmpty }: { onEmpty(count: number): void }) {
  const { t } = useTranslation('tessel');
  const count = useLibraryState((state) => state.trash?.length ?? 0);
  return (
    <div className="trash-note">
      <p className="trash-note__text">{t('library.trash.note')}</p>
      <button
        type="button"
        className="toolbar-button"
        disabled={count === 0}
        onClick={() => onEmpty(count)}
      >
        {t('library.trash.empty')}
      </button>
    </div>
  );
}
