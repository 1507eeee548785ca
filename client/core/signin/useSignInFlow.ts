import { useCallback, useState } from 'react';
import type { AuthClient } from './authClient';
import { authErrorCode, type AuthErrorCode } from './authErrors';

export type SignInStep = 'email' | 'code';

interface FlowState {
  step: SignInStep;
  email: string;
  code: string;
  /** A request is under way: every button waits. */
  busy: boolean;
  error: AuthErrorCode | null;
  /** A new code went out since the code step opened. */
  resent: boolean;
}

const START: FlowState = {
  step: 'email',
  email: '',
  code: '',
  busy: false,
  error: null,
  resent: false,
};

/** The e-mail way in: the address, then the code sent to it. */
export function useSignInFlow(
  auth: Pick<AuthClient, 'sendCode' | 'signInWithCode'>,
  onSignedIn: (token: string) => Promise<void>,
) {
  const [state, setState] = useState<FlowState>(START);
  const patch = (next: Partial<FlowState>) => setState((now) => ({ ...now, ...next }));
  const restart = useCallback(() => setState((now) => ({ ...START, email: now.email })), []);

  async function run(work: () => Promise<Partial<FlowState>>, onError: Partial<FlowState>) {
    patch({ busy: true });
    try {
      patch({ busy: false, ...(await work()) });
    } catch (error) {
      patch({ busy: false, ...onError, error: authErrorCode(error) });
    }
  }

  return {
    ...state,
    setEmail: (email: string) => patch({ email }),
    setCode: (code: string) => patch({ code }),
    sendCode: () =>
      run(async () => {
        await auth.sendCode(state.email);
        return { step: 'code', code: '', error: null, resent: false };
      }, {}),
    resendCode: () =>
      run(
        async () => {
          await auth.sendCode(state.email);
          return { error: null, resent: true };
        },
        { resent: false },
      ),
    signIn: (code: string) =>
      run(
        async () => {
          await onSignedIn(await auth.signInWithCode(state.email, code));
          return {};
        },
        { code: '' },
      ),
    changeEmail: () => patch({ step: 'email', code: '', error: null, resent: false }),
    /** An added account was refused: back to the start, with the address kept. */
    restart,
  };
}

export type SignInFlow = ReturnType<typeof useSignInFlow>;
