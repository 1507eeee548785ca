import { CircleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { codeMessage } from '../../core/api/errorMessages';

/** A failed load: what failed, why, and "Try again". */
export function ErrorState({
  title,
  code,
  onRetry,
}: {
  title: string;
  code: string;
  onRetry(): void;
}) {
  const { t } = useTranslation('tessel');
  return (
    <div className="empty-state" role="alert">
      <CircleAlert className="empty-state__icon" size={28} strokeWidth={1.5} aria-hidden="true" />
      <h2 className="empty-state__title">{title}</h2>
      <p className="empty-state__body">{codeMessage(code, t)}</p>
      <div className="empty-state__actions">
        <button type="button" className="button button--primary" onClick={onRetry}>
          {t('library.empty.tryAgain')}
        </button>
      </div>
    </div>
  );
}
