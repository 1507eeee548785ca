import { useTranslation } from 'react-i18next';
import { desktopBridge } from '../bridge/desktopBridge';
import { useMaximized } from './useMaximized';

const ignore = () => undefined;

/** Minimise, Maximise or Restore, and Close, drawn as the system draws them. */
export function WindowButtons() {
  const { t } = useTranslation('desktop');
  const maximized = useMaximized();
  const sizeLabel = t(maximized ? 'titleBar.restore' : 'titleBar.maximize');
  return (
    <div className="window-buttons">
      <button
        type="button"
        className="window-button"
        aria-label={t('titleBar.minimize')}
        title={t('titleBar.minimize')}
        onClick={() => void desktopBridge.window.minimize().catch(ignore)}
      >
        <svg viewBox="0 0 10 10" aria-hidden="true">
          <path d="M0 5.5h10" />
        </svg>
      </button>
      <button
        type="button"
        className="window-button"
        aria-label={sizeLabel}
        title={sizeLabel}
        onClick={() => void desktopBridge.window.toggleMaximize().catch(ignore)}
      >
        <svg viewBox="0 0 10 10" aria-hidden="true">
          {maximized ? (
            <path d="M2.5 2.5V.5h7v7h-2M.5 2.5h7v7h-7z" />
          ) : (
            <rect x="0.5" y="0.5" width="9" height="9" />
          )}
        </svg>
      </button>
      <button
        type="button"
        className="window-button window-button--close"
        aria-label={t('titleBar.close')}
        title={t('titleBar.close')}
        onClick={() => void desktopBridge.window.close().catch(ignore)}
      >
        <svg viewBox="0 0 10 10" aria-hidden="true">
          <path d="M.5.5l9 9M9.5.5l-9 9" />
        </svg>
      </button>
    </div>
  );
}
