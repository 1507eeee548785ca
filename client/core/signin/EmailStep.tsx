import type { FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { BrowserSignIn } from '../root/rootState';
import { ProviderButtons } from './ProviderButtons';
import { Spinner } from './Spinner';
import type { SignInProvider } from './providers';
import type { SignInFlow } from './useSignInFlow';

interface EmailStepProps {
  flow: SignInFlow;
  providers: SignInProvider[] | null;
  browser: BrowserSignIn;
  onProvider: (provider: SignInProvider) => void;
}

/** The providers, then the address a code is sent to. */
export function EmailStep({ flow, providers, browser, onProvider }: EmailStepProps) {
  const { t } = useTranslation('desktop');
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!flow.busy && flow.email.trim() !== '') void flow.sendCode();
  };
  return (
    <>
      {providers && providers.length > 0 && (
        <>
          <ProviderButtons
            providers={providers}
            pending={browser.pending ? browser.provider : null}
            disabled={flow.busy}
            onChoose={onProvider}
          />
          {browser.pending && (
            <p className="sign-in__status" role="status">
              {t('signIn.browserPending')}
            </p>
          )}
          {browser.error && (
            <p className="sign-in__error" role="alert">
              {t(`signIn.errors.${browser.error}`)}
            </p>
          )}
          <div className="sign-in__divider" role="separator">
            <span>{t('signIn.or')}</span>
          </div>
        </>
      )}
      <form className="sign-in__form" onSubmit={submit} noValidate>
        <label className="sign-in__label" htmlFor="sign-in-email">
          {t('signIn.email.label')}
        </label>
        <input
          id="sign-in-email"
          className="sign-in__input"
          type="email"
          autoComplete="email"
          spellCheck={false}
          // The step opens on the address: it is the one thing to fill in.
          autoFocus
          placeholder={t('signIn.email.placeholder')}
          value={flow.email}
          onChange={(event) => flow.setEmail(event.target.value)}
        />
        <button
          type="submit"
          className="sign-in__submit"
          disabled={flow.busy || flow.email.trim() === ''}
          aria-busy={flow.busy}
        >
          {flow.busy && <Spinner />}
          {t('signIn.email.submit')}
        </button>
      </form>
    </>
  );
}
