import { ArrowLeft, ArrowRight, PanelLeft } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { platform } from '../platform/platform';
import { shortcutLabel } from '../platform/shortcuts';
import { focusIsLost } from '../ui/focus';
import { useMenuCommands } from './menu/MenuCommandsProvider';

function withShortcut(label: string, key: string) {
  return `${label} (${shortcutLabel({ key, mod: true }, platform)})`;
}

/** "Open sidebar" while the library's sidebar is closed. */
export function OpenSidebarButton() {
  const { t } = useTranslation('desktop');
  const commands = useMenuCommands();
  const button = useRef<HTMLButtonElement>(null);
  // The focus was in the sidebar that has just closed: it comes to the button that opens it again.
  useEffect(() => {
    if (focusIsLost()) button.current?.focus();
  }, []);
  return (
    <button
      ref={button}
      type="button"
      className="title-bar__button"
      aria-label={t('titleBar.openSidebar')}
      title={withShortcut(t('titleBar.openSidebar'), '\\')}
      disabled={!commands.enabled('toggleSidebar', false)}
      onClick={() => commands.run('toggleSidebar')}
    >
      <PanelLeft aria-hidden="true" />
    </button>
  );
}

/** Back and Forward through the page's history. */
export function HistoryButtons() {
  const { t } = useTranslation('desktop');
  return (
    <>
      <button
        type="button"
        className="title-bar__button"
        aria-label={t('titleBar.back')}
        title={withShortcut(t('titleBar.back'), '[')}
        onClick={() => window.history.back()}
      >
        <ArrowLeft aria-hidden="true" />
      </button>
      <button
        type="button"
        className="title-bar__button"
        aria-label={t('titleBar.forward')}
        title={withShortcut(t('titleBar.forward'), ']')}
        onClick={() => window.history.forward()}
      >
        <ArrowRight aria-hidden="true" />
      </button>
    </>
  );
}
