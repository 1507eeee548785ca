import { unstable_OneTimePasswordField as CodeField } from 'radix-ui';
import { useEffect, useRef, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Spinner } from './Spinner';
import type { SignInFlow } from './useSignInFlow';

const SLOTS = [1, 2, 3, 4, 5, 6];

/** Six digit slots for the code sent by e-mail; the sixth digit sends it. */
export function CodeStep({ flow }: { flow: SignInFlow }) {
  const { t } = useTranslation('desktop');
  const field = useRef<HTMLDivElement>(null);
  const complete = /^\d{6}$/.test(flow.code);

  // A refused code empties the field: typing starts again at the first slot.
  useEffect(() => {
    if (!flow.busy && flow.code === '') field.current?.querySelector('input')?.focus();
  }, [flow.busy, flow.code]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!flow.busy && complete) void flow.signIn(flow.code);
  };
  return (
    <form className="sign-in__form" onSubmit={submit}>
      <CodeField.Root
        ref={field}
        className="code-field"
        aria-label={t('signIn.code.label')}
        value={flow.code}
        onValueChange={flow.setCode}
        validationType="numeric"
        autoSubmit
        autoFocus
        disabled={flow.busy}
      >
        {SLOTS.map((position) => (
          <CodeField.Input
            key={position}
            className="code-field__slot"
            aria-label={t('signIn.code.digit', { position })}
          />
        ))}
      </CodeField.Root>
      <button
        type="submit"
        className="sign-in__submit"
        disabled={flow.busy || !complete}
        aria-busy={flow.busy}
      >
        {flow.busy && <Spinner />}
        {t('signIn.code.submit')}
      </button>
      <div className="sign-in__links">
        <button
          type="button"
          className="sign-in__link"
          disabled={flow.busy}
          onClick={flow.changeEmail}
        >
          {t('signIn.code.useAnotherEmail')}
        </button>
        <button
          type="button"
          className="sign-in__link"
          disabled={flow.busy}
          onClick={() => void flow.resendCode()}
        >
          {t('signIn.code.resend')}
        </button>
      </div>
      {flow.resent && !flow.error && (
        <p className="sign-in__status" role="status">
          {t('signIn.code.resent')}
        </p>
      )}
    </form>
  );
}
