import { useEffect, useState } from 'react';
import { TitleBar } from '../chrome/TitleBar';
import { SignInScreen } from '../signin/SignInScreen';
import { signInLinkToken } from '../signin/signInLink';
import { useTheme } from '../theme/ThemeProvider';
import type { Services } from '../boot/services';
import type { RootState } from './rootState';

/** Before sign-in the root itself toggles the theme on Ctrl+Shift+L (Cmd+Shift+L on a Mac). */
function useThemeShortcut(enabled: boolean) {
  const { toggle } = useTheme();
  useEffect(() => {
    if (!enabled) return;
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.shiftKey && event.key.toLowerCase() === 'l') {
        event.preventDefault();
        toggle();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [enabled, toggle]);
}

export function RootView({ services }: { services: Services }) {
  const [state, setState] = useState<RootState>({ name: 'starting' });
  useThemeShortcut(state.name !== 'signed-in');

  useEffect(() => {
    let active = true;
    services.restoreSession().then(
      (user) => active && setState(user ? { name: 'signed-in', user } : { name: 'signed-out' }),
      () => active && setState({ name: 'signed-out' }),
    );
    return () => {
      active = false;
    };
  }, [services]);

  useEffect(
    () =>
      services.onDeepLink((link) => {
        const token = signInLinkToken(link);
        if (token !== null) services.redeemSignIn(token);
      }),
    [services],
  );

  if (state.name === 'starting') {
    return (
      <div className="root root--starting" aria-busy="true">
        <TitleBar />
      </div>
    );
  }
  if (state.name === 'signed-in') {
    return (
      <div className="root" data-theme="notion">
        <TitleBar shell={{ sidebarOpen: false }} />
      </div>
    );
  }
  return (
    <div className="root">
      <TitleBar />
      <SignInScreen adding={state.name === 'adding'} />
    </div>
  );
}
