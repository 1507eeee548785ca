import { ArrowDownToLine, LoaderCircle } from 'lucide-react';
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { UpdateDialog } from './UpdateDialog';
import { updateStore, useUpdateState } from './updateStore';

/** "Update to v…" in the title bar while a downloaded version waits; it restarts into it. */
export function UpdateButton() {
  const { t } = useTranslation('desktop');
  const store = updateStore();
  const { version, installing } = useUpdateState(store);
  useEffect(() => store.start(), [store]);

  if (!version) return null;
  return (
    <>
      <button
        type="button"
        className="update-button"
        title={t('update.hint')}
        aria-label={installing ? t('update.installing') : t('update.button', { version })}
        aria-busy={installing || undefined}
        disabled={installing}
        onClick={() => void store.install()}
      >
        {installing ? (
          <LoaderCircle
            className="update-button__icon update-button__icon--spin"
            aria-hidden="true"
          />
        ) : (
          <ArrowDownToLine className="update-button__icon" aria-hidden="true" />
        )}
        <span className="update-button__label">
          {installing ? t('update.installing') : t('update.button', { version })}
        </span>
        <span className="update-button__short" aria-hidden="true">
          {installing ? t('update.installing') : t('update.buttonShort')}
        </span>
      </button>
      <UpdateDialog />
    </>
  );
}
