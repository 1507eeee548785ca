import { useTranslation } from 'react-i18next';

/** Eight placeholder rows while the drops load. */
export function LoadingRows() {
  const { t } = useTranslation('tessel');
  return (
    <div className="loading-rows" role="status" aria-label={t('library.empty.loading')}>
      {Array.from({ length: 8 }, (_, index) => (
        <div key={index} className="loading-row" aria-hidden="true">
          <span className="loading-row__thumb" />
          <span className="loading-row__lines">
            <span className="loading-row__line" style={{ width: `${70 - ((index * 17) % 35)}%` }} />
            <span className="loading-row__line loading-row__line--short" />
          </span>
        </div>
      ))}
    </div>
  );
}
