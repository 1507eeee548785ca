import { act, screen } from '@testing-library/react';
import { vi } from 'vitest';
import { fakeAuth, memoryHost, summary, user } from '../accounts/testing/memoryHost';
import type { Services } from '../boot/services';
import { createMemoryCache, type LocalCache } from '../cache/cache';
import { installFakeHost } from '../chrome/testing/fakeHost';
import { renderChrome } from '../chrome/testing/renderChrome';
import type { AuthClient } from '../signin/authClient';
import { AuthError } from '../signin/authErrors';
import type { SignInProvider } from '../signin/providers';
import { replacePage } from './pageReplace';
import { RootView } from './RootView';

vi.mock('./pageReplace', () => ({ replacePage: vi.fn() }));
// The signed-in view is the app's; here it only shows whose window this is.
const SignedIn = ({ user: shown }: { user: { email: string } }) => <p>shell of {shown.email}</p>;

function setUp({
  session,
  tokens = {},
  index = [] as string[],
  providers = async (): Promise<SignInProvider[]> => ['github'],
  cache = createMemoryCache(),
}: {
  session?: string;
  tokens?: Record<string, string>;
  index?: string[];
  providers?: () => Promise<SignInProvider[]>;
  cache?: LocalCache;
}) {
  const host = memoryHost({ session, tokens, index: index.map(summary) });
  const sessions = Object.fromEntries(
    Object.entries(tokens).map(([id, token]) => [token, user(id)]),
  );
  const { auth: sessionAuth } = fakeAuth({ ...sessions, 'from-link': user('n') });
  let resolveSession: (() => void) | null = null;
  const gate = new Promise<void>((resolve) => (resolveSession = resolve));
  const redeem = vi.fn(async (token: string) => {
    if (token === 'refused-link') throw new AuthError('failed');
    return 'from-link';
  });
  const auth: AuthClient = {
    sendCode: vi.fn(),
    signInWithCode: vi.fn(),
    redeem,
    session: async (token) => {
      await gate;
      return sessionAuth.session(token);
    },
    signOut: sessionAuth.signOut,
    providers,
  };
  const links = new Set<(url: string) => void>();
  const services: Services = {
    info: { version: '1', apiUrl: 'https://api.test', webUrl: 'https://web.test', e2e: true },
    auth,
    cache,
    vault: host.vault,
    openExternal: vi.fn(),
    onDeepLink: (handler) => {
      links.add(handler);
      return () => links.delete(handler);
    },
  };
  renderChrome(<RootView services={services} SignedIn={SignedIn} />);
  return {
    host,
    services,
    redeem,
    /** Lets the service answer the start-up session check. */
    answer: () => act(async () => resolveSession?.()),
    deliver: (url: string) => act(() => links.forEach((handler) => handler(url))),
  };
}

beforeEach(() => {
  installFakeHost(); // the title bar asks the window's state
  vi.mocked(replacePage).mockClear();
});

describe('the root view', () => {
  test('a sign-in link that comes during start-up waits, then signs in once nobody is', async () => {
    const root = setUp({});
    root.deliver('tessel://signin?token=early-link-1');
    root.deliver('tessel://signin?token=short12'); // seven characters: no sign-in link
    await root.answer();
    expect(await screen.findByText('shell of n@example.com')).toBeInTheDocument();
    expect(root.redeem).toHaveBeenCalledTimes(1);
    expect(root.redeem).toHaveBeenCalledWith('early-link-1');
    expect(root.host.state.session).toBe('from-link');
    expect(await root.services.cache.get('session:user')).toEqual(user('n'));
  });

  test('a sign-in link while someone is signed in is ignored', async () => {
    const root = setUp({ session: 'tok-a', tokens: { a: 'tok-a' }, index: ['a'] });
    root.deliver('tessel://signin?token=early-link-1');
    await root.answer();
    expect(await screen.findByText('shell of a@example.com')).toBeInTheDocument();
    root.deliver('tessel://signin?token=later-link-2');
    expect(root.redeem).not.toHaveBeenCalled();
    expect(root.host.state.session).toBe('tok-a');
  });

  test('a refused link shows its error under the providers and stops the spinner', async () => {
    const root = setUp({});
    await root.answer();
    await screen.findByRole('button', { name: 'Continue with GitHub' });
    root.deliver('tessel://signin?token=refused-link');
    expect(await screen.findByRole('alert')).toHaveTextContent('Sign-in didn’t work. Try again.');
    expect(screen.queryByRole('status')).toBeNull();
  });

  const LABELS = {
    kakao: 'Login with Kakao',
    naver: 'Continue with Naver',
    google: 'Continue with Google',
  } as const;

  test.each([
    { name: 'the cached list shows until the live one comes', cached: ['kakao'], live: ['naver'] },
    { name: 'a failed fetch keeps the cached list', cached: ['kakao'], live: null },
    { name: 'with nothing cached a failed fetch offers Google', cached: null, live: null },
  ] as const)('providers: $name', async ({ cached, live }) => {
    let answerLive: () => void = () => undefined;
    const pending = new Promise<SignInProvider[]>((resolve, reject) => {
      answerLive = () => (live ? resolve([...live]) : reject(new AuthError('network')));
    });
    const cache = createMemoryCache();
    if (cached) await cache.set('session:providers', cached);
    const root = setUp({ providers: () => pending, cache });
    await root.answer();
    await screen.findByRole('heading', { name: 'Welcome to Tessel' });
    if (cached)
      expect(await screen.findByRole('button', { name: LABELS[cached[0]] })).toBeVisible();
    await act(async () => answerLive());
    const shown = live ?? cached ?? ['google'];
    expect(await screen.findByRole('button', { name: LABELS[shown[0]] })).toBeVisible();
    expect(document.querySelectorAll('.provider-button')).toHaveLength(1);
    expect(await cache.get('session:providers')).toEqual(
      shown === live ? live : (cached ?? undefined),
    );
  });
});
