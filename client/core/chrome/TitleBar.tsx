import type { MouseEvent, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { desktopBridge } from '../bridge/desktopBridge';
import { platform } from '../platform/platform';
import { UpdateButton } from '../update/UpdateButton';
import { useLibraryMenu } from './menu/MenuCommandsProvider';
import { ShellMenu } from './menu/ShellMenu';
import { HistoryButtons, OpenSidebarButton } from './ShellButtons';
import { WindowButtons } from './WindowButtons';

const INTERACTIVE = 'button, input, textarea, select, a, [role="menu"], [contenteditable="true"]';

function startDrag(event: MouseEvent<HTMLElement>) {
  // Only a primary press on the bar itself moves the window; its controls stay usable.
  if (event.button !== 0 || (event.target as Element).closest(INTERACTIVE)) return;
  event.preventDefault();
  if (event.detail === 2) {
    desktopBridge.window.toggleMaximize().catch(() => undefined);
    return;
  }
  desktopBridge.window.startDrag().catch(() => undefined);
}

interface Props {
  /** The library shell's part: absent before sign-in. */
  shell?: { sidebarOpen: boolean };
  start?: ReactNode;
  centre?: ReactNode;
  end?: ReactNode;
}

/**
 * The window's own title bar, 40 px high and a drag region throughout: the application menu
 * and the shell's buttons at the start, the shell's centre piece, then the update button and
 * the window buttons at the end. Before sign-in it holds only the last two.
 */
export function TitleBar({ shell, start, centre, end }: Props) {
  const { t } = useTranslation('desktop');
  const windows = platform === 'windows';
  useLibraryMenu(shell !== undefined);
  return (
    <header className="title-bar" aria-label={t('titleBar.label')} onMouseDown={startDrag}>
      <div className="title-bar__start">
        {shell && !shell.sidebarOpen && <ShellMenu />}
        {shell && !shell.sidebarOpen && <OpenSidebarButton />}
        {shell && <HistoryButtons />}
        {start}
      </div>
      <div className="title-bar__centre">{centre}</div>
      <div className="title-bar__end">
        {end}
        <UpdateButton />
        {windows && <WindowButtons />}
      </div>
    </header>
  );
}
