import { CloudOff } from 'lucide-react';
import { useTranslation } from 'react-i18next';

/** The workspace list could not be had, from the service or the cache. */
export function FailureScreen({ onRetry }: { onRetry(): void }) {
  const { t } = useTranslation('desktop');
  return (
    <main className="shell-message" role="alert">
      <CloudOff className="shell-message__icon" aria-hidden="true" />
      <h1 className="shell-message__title">{t('setup.failedTitle')}</h1>
      <p className="shell-message__body">{t('setup.failedBody')}</p>
      <div className="shell-message__actions">
        <button type="button" className="shell-button shell-button--primary" onClick={onRetry}>
          {t('setup.retry')}
        </button>
      </div>
    </main>
  );
}
