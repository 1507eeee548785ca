import { Suspense, lazy } from 'react';
import { platform } from '../../platform/platform';

// The menu exists only in the signed-in shell, so it loads with the shell's chunk.
const AppMenu = lazy(async () => ({ default: (await import('./AppMenu')).AppMenu }));

/** The application menu where the client draws its own: in the title bar or atop the sidebar. */
export function ShellMenu() {
  if (platform !== 'windows') return null;
  return (
    <Suspense fallback={null}>
      <AppMenu />
    </Suspense>
  );
}
