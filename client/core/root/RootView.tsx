import { Suspense, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { AddAccountError } from '../accounts/accountErrors';
import { finishSignIn } from '../accounts/finishSignIn';
import { createAuthorisedFetch } from '../api/authorisedFetch';
import type { Services } from '../boot/services';
import { TitleBar } from '../chrome/TitleBar';
import { SignInScreen } from '../signin/SignInScreen';
import { authErrorCode } from '../signin/authErrors';
import { browserSignInUrl, type SignInProvider } from '../signin/providers';
import { signInLinkToken } from '../signin/signInLink';
import { useTheme } from '../theme/ThemeProvider';
import { replacePage } from './pageReplace';
import {
  IDLE_BROWSER,
  type BrowserSignIn,
  type Refusal,
  type RootState,
  type RootUser,
  type SignedInView,
} from './rootState';
import { createSessionKeeper } from './sessionKeeper';
import { useProviders } from './useProviders';
import { SESSION_USER_KEY, useSessionRestore } from './useSessionRestore';

const ignore = () => undefined;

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

/**
 * The root screen. `SignedIn` is what a signed-in user sees: the app's top layer supplies it, as
 * a chunk of its own that the sign-in screen never waits for.
 */
export function RootView({ services, SignedIn }: { services: Services; SignedIn: SignedInView }) {
  const keeper = useMemo(
    () => createSessionKeeper({ vault: services.vault, cache: services.cache, replacePage }),
    [services],
  );
  const fetch = useMemo(
    () =>
      createAuthorisedFetch({
        apiUrl: services.info.apiUrl,
        token: keeper.token,
        onUnauthorized: () => void keeper.unauthorized(),
      }),
    [services, keeper],
  );
  const [state, setState] = useState<RootState>({ name: 'starting' });
  const [browser, setBrowser] = useState<BrowserSignIn>(IDLE_BROWSER);
  const [refusal, setRefusal] = useState<Refusal | null>(null);
  const providers = useProviders(services);
  useThemeShortcut(state.name !== 'signed-in');

  // Deep links and sign-in completions read the state as it is when they arrive, not as it was.
  const current = useRef<RootState>(state);
  const enter = useCallback((next: RootState) => {
    current.current = next;
    setState(next);
  }, []);
  useSessionRestore(services, keeper, enter);

  const completeSignIn = useCallback(
    async (token: string) => {
      const now = current.current;
      const staying = now.name === 'adding' ? now.user : null;
      let user: RootUser;
      try {
        user = await finishSignIn(services, token, staying);
      } catch (error) {
        if (!(error instanceof AddAccountError)) throw error;
        setBrowser((shown) => ({ ...shown, pending: false, provider: null }));
        setRefusal({ code: error.code, email: error.email });
        return;
      }
      keeper.remember(token);
      services.cache.set(SESSION_USER_KEY, user).catch(ignore);
      if (staying) {
        replacePage('/'); // the added account is the session now; the page starts over as it
        return;
      }
      setBrowser(IDLE_BROWSER);
      enter({ name: 'signed-in', user });
    },
    [services, keeper, enter],
  );

  const redeemLink = useCallback(
    async (oneTimeToken: string) => {
      setBrowser((shown) => ({ ...shown, pending: true }));
      try {
        await completeSignIn(await services.auth.redeem(oneTimeToken));
      } catch (error) {
        setBrowser({ pending: false, provider: null, error: authErrorCode(error) });
      }
    },
    [services, completeSignIn],
  );

  // A link that comes while the session is still being restored waits for the outcome.
  const heldLink = useRef<string | null>(null);
  useEffect(
    () =>
      services.onDeepLink((link) => {
        const token = signInLinkToken(link);
        if (token === null) return;
        const { name } = current.current;
        if (name === 'starting') heldLink.current = token;
        else if (name === 'signed-out' || name === 'adding') void redeemLink(token);
      }),
    [services, redeemLink],
  );
  useEffect(() => {
    const held = heldLink.current;
    if (state.name === 'starting' || held === null) return;
    heldLink.current = null;
    if (state.name === 'signed-out') void redeemLink(held);
  }, [state.name, redeemLink]);

  const chooseProvider = (provider: SignInProvider) => {
    setRefusal(null);
    setBrowser({ pending: true, provider, error: null });
    const adding = current.current.name === 'adding';
    services.openExternal(browserSignInUrl(services.info.webUrl, provider, adding));
  };

  const startAdding = useCallback(
    (user: RootUser) => {
      setRefusal(null);
      setBrowser(IDLE_BROWSER);
      enter({ name: 'adding', user });
    },
    [enter],
  );

  if (state.name === 'starting') return <StartingPage />;
  if (state.name === 'signed-in') {
    return (
      <Suspense fallback={<StartingPage />}>
        <SignedIn
          services={services}
          keeper={keeper}
          fetch={fetch}
          user={state.user}
          onAddAccount={startAdding}
        />
      </Suspense>
    );
  }
  const staying = state.name === 'adding' ? state.user : null;
  return (
    <div className="root">
      <TitleBar />
      <SignInScreen
        webUrl={services.info.webUrl}
        auth={services.auth}
        openExternal={services.openExternal}
        providers={providers}
        browser={browser}
        refusal={refusal}
        onProvider={chooseProvider}
        onSignedIn={completeSignIn}
        adding={staying !== null}
        onCancel={() => {
          if (!staying) return;
          setRefusal(null);
          setBrowser(IDLE_BROWSER);
          enter({ name: 'signed-in', user: staying });
        }}
      />
    </div>
  );
}

/** An empty busy page with only the title bar, while the session is being restored. */
function StartingPage() {
  return (
    <div className="root root--starting" aria-busy="true">
      <TitleBar />
    </div>
  );
}
