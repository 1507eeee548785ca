import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { vi } from 'vitest';
import { renderChrome } from '../chrome/testing/renderChrome';
import { IDLE_BROWSER, type Refusal } from '../root/rootState';
import { AuthError } from './authErrors';
import { SignInScreen, type SignInScreenProps } from './SignInScreen';

function renderScreen(overrides: Partial<SignInScreenProps> = {}) {
  const props: SignInScreenProps = {
    adding: false,
    webUrl: 'https://web.test/',
    auth: {
      sendCode: vi.fn(async () => undefined),
      signInWithCode: vi.fn(async () => 'session-token'),
    },
    openExternal: vi.fn(),
    providers: ['google', 'kakao'],
    browser: IDLE_BROWSER,
    refusal: null,
    onProvider: vi.fn(),
    onSignedIn: vi.fn(async () => undefined),
    onCancel: vi.fn(),
    ...overrides,
  };
  const view = renderChrome(<SignInScreen {...props} />);
  return {
    props,
    view,
    rerender: (next: Partial<SignInScreenProps>) =>
      view.rerender(<SignInScreen {...props} {...next} />),
  };
}

async function toCodeStep(user: ReturnType<typeof userEvent.setup>) {
  const email = await screen.findByLabelText('Email');
  expect(email).toHaveFocus();
  const submit = screen.getByRole('button', { name: 'Continue with email' });
  expect(submit).toBeDisabled();
  await user.type(email, '  ann@example.com ');
  await user.click(submit);
  await screen.findByRole('heading', { name: 'Check your email' });
}

const slots = () =>
  screen
    .getAllByRole('textbox')
    .filter((input) => /Digit/.test(input.getAttribute('aria-label') ?? ''));

describe('the sign-in screen', () => {
  test('the e-mail way: the code step opens and the sixth digit signs in by itself', async () => {
    const user = userEvent.setup();
    const { props } = renderScreen();
    await toCodeStep(user);
    expect(props.auth.sendCode).toHaveBeenCalledWith('ann@example.com');
    expect(screen.getByText('Enter the 6-digit code sent to ann@example.com.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Continue' })).toBeDisabled();
    await user.keyboard('123456');
    await waitFor(() => expect(props.onSignedIn).toHaveBeenCalledWith('session-token'));
    expect(props.auth.signInWithCode).toHaveBeenCalledTimes(1);
    expect(props.auth.signInWithCode).toHaveBeenCalledWith('ann@example.com', '123456');
  });

  test('a wrong code shows its error and empties the field; a new code is announced', async () => {
    const user = userEvent.setup();
    const signInWithCode = vi.fn(async () => {
      throw new AuthError('invalid_code');
    });
    renderScreen({ auth: { sendCode: vi.fn(async () => undefined), signInWithCode } });
    await toCodeStep(user);
    await user.keyboard('999999');
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'That code is wrong or has expired.',
    );
    await waitFor(() =>
      expect(slots().every((slot) => (slot as HTMLInputElement).value === '')).toBe(true),
    );
    await waitFor(() => expect(slots()[0]).toHaveFocus());

    await user.click(screen.getByRole('button', { name: 'Send a new code' }));
    expect(await screen.findByText('A new code is on its way.')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).toBeNull();

    await user.click(screen.getByRole('button', { name: 'Use another email' }));
    expect(await screen.findByRole('heading', { name: 'Welcome to Tessel' })).toBeInTheDocument();
    expect(screen.getByLabelText('Email')).toHaveValue('ann@example.com');
  });

  test('a failed request shows the error of its code', async () => {
    const user = userEvent.setup();
    renderScreen({
      auth: {
        sendCode: vi.fn(async () => {
          throw new AuthError('rate_limited');
        }),
        signInWithCode: vi.fn(),
      },
    });
    await user.type(await screen.findByLabelText('Email'), 'ann@example.com{Enter}');
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Too many requests. Try again in a few minutes.',
    );
    expect(screen.getByRole('heading', { name: 'Welcome to Tessel' })).toBeInTheDocument();
  });

  test('providers, the browser status, and the legal pages', async () => {
    const user = userEvent.setup();
    const { props, rerender } = renderScreen();
    const buttons = await screen.findAllByRole('button', {
      name: /Continue with Google|Login with Kakao/,
    });
    expect(buttons.map((button) => button.textContent)).toEqual([
      'Continue with Google',
      'Login with Kakao',
    ]);
    await user.click(screen.getByRole('button', { name: 'Login with Kakao' }));
    expect(props.onProvider).toHaveBeenCalledWith('kakao');

    rerender({ browser: { pending: true, provider: 'kakao', error: null } });
    expect(screen.getByRole('status')).toHaveTextContent('Finish signing in in your browser.');
    expect(screen.getByRole('button', { name: 'Login with Kakao' })).toHaveAttribute(
      'aria-busy',
      'true',
    );
    rerender({ browser: { pending: false, provider: null, error: 'network' } });
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Can’t reach the server. Check your connection.',
    );

    await user.click(screen.getByRole('link', { name: 'Terms' }));
    await user.click(screen.getByRole('link', { name: 'Privacy' }));
    expect(props.openExternal).toHaveBeenNthCalledWith(
      1,
      'https://web.test/legal/terms-and-conditions',
    );
    expect(props.openExternal).toHaveBeenNthCalledWith(2, 'https://web.test/legal/privacy-policy');
  });

  test('while adding: its title, Cancel, and a refusal that returns to the e-mail step', async () => {
    const user = userEvent.setup();
    const { props, rerender } = renderScreen({ adding: true, providers: null });
    expect(await screen.findByRole('heading', { name: 'Add another account' })).toBeInTheDocument();
    await toCodeStep(user);
    const refusal: Refusal = { code: 'already_signed_in', email: 'ann@example.com' };
    rerender({ adding: true, providers: null, refusal });
    expect(await screen.findByRole('alert')).toHaveTextContent(
      "You're already signed in as ann@example.com.",
    );
    expect(screen.getByRole('heading', { name: 'Add another account' })).toBeInTheDocument();
    rerender({ adding: true, providers: null, refusal: { code: 'account_limit', email: 'x@y.z' } });
    expect(screen.getByRole('alert')).toHaveTextContent('5 accounts at most');
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(props.onCancel).toHaveBeenCalled();
  });
});
