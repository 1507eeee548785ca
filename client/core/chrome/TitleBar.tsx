import { useEffect, useState } from 'react';
import type { MouseEvent, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { desktopBridge } from '../bridge/desktopBridge';

/** Keeps the maximise button's state current: read at start and after every resize. */
function useMaximized(): boolean {
  const [maximized, setMaximized] = useState(false);
  useEffect(() => {
    let active = true;
    const read = () =>
      desktopBridge.window.isMaximized().then(
        (value) => active && setMaximized(value),
        () => undefined,
      );
    void read();
    const unlisten = desktopBridge.window.onResized(() => void read());
    return () => {
      active = false;
      unlisten();
    };
  }, []);
  return maximized;
}

function startDrag(event: MouseEvent<HTMLElement>) {
  // Only a primary press on the bar itself moves the window; its buttons stay clickable.
  if (event.button !== 0 || (event.target as Element).closest('button, input, a, [role="menu"]'))
    return;
  if (event.detail === 2) {
    desktopBridge.window.toggleMaximize().catch(() => undefined);
    return;
  }
  desktopBridge.window.startDrag().catch(() => undefined);
}

interface Props {
  start?: ReactNode;
  centre?: ReactNode;
  end?: ReactNode;
}

/** The window's own title bar: a drag region with the window buttons at its end. */
export function TitleBar({ start, centre, end }: Props) {
  const { t } = useTranslation('desktop');
  const maximized = useMaximized();
  return (
    <header className="title-bar" aria-label={t('titleBar.label')} onMouseDown={startDrag}>
      <div className="title-bar__start">{start}</div>
      <div className="title-bar__centre">{centre}</div>
      <div className="title-bar__end">
        {end}
        <div className="window-buttons">
          <button
            type="button"
            className="window-button"
            aria-label={t('titleBar.minimize')}
            title={t('titleBar.minimize')}
            onClick={() => void desktopBridge.window.minimize().catch(() => undefined)}
          >
            <svg viewBox="0 0 10 10" aria-hidden="true">
              <path d="M1 5h8" />
            </svg>
          </button>
          <button
            type="button"
            className="window-button"
            aria-label={t(maximized ? 'titleBar.restore' : 'titleBar.maximize')}
            title={t(maximized ? 'titleBar.restore' : 'titleBar.maximize')}
            onClick={() => void desktopBridge.window.toggleMaximize().catch(() => undefined)}
          >
            <svg viewBox="0 0 10 10" aria-hidden="true">
              {maximized ? (
                <path d="M3 1h6v6M1 3h6v6H1z" />
              ) : (
                <rect x="1" y="1" width="8" height="8" />
              )}
            </svg>
          </button>
          <button
            type="button"
            className="window-button window-button--close"
            aria-label={t('titleBar.close')}
            title={t('titleBar.close')}
            onClick={() => void desktopBridge.window.close().catch(() => undefined)}
          >
            <svg viewBox="0 0 10 10" aria-hidden="true">
              <path d="M1 1l8 8M9 1l-8 8" />
            </svg>
          </button>
        </div>
      </div>
    </header>
  );
}
