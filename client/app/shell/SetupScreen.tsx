import { MonitorSmartphone } from 'lucide-react';
import { useTranslation } from 'react-i18next';

interface Props {
  onOpenInBrowser(): void;
  onDone(): void;
}

/** For an account with no workspace yet: set-up happens on the web. */
export function SetupScreen({ onOpenInBrowser, onDone }: Props) {
  const { t } = useTranslation('desktop');
  return (
    <main className="shell-message">
      <MonitorSmartphone className="shell-message__icon" aria-hidden="true" />
      <h1 className="shell-message__title">{t('setup.title')}</h1>
      <p className="shell-message__body">{t('setup.body')}</p>
      <div className="shell-message__actions">
        <button
          type="button"
          className="shell-button shell-button--primary"
          onClick={onOpenInBrowser}
        >
          {t('setup.openInBrowser')}
        </button>
        <button type="button" className="shell-button" onClick={onDone}>
          {t('setup.done')}
        </button>
      </div>
    </main>
  );
}
