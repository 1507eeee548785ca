import { useEffect, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { stripTrailingSlashes } from '../api/authorisedFetch';
import type { BrowserSignIn, Refusal } from '../root/rootState';
import type { AuthClient } from './authClient';
import { CodeStep } from './CodeStep';
import { EmailStep } from './EmailStep';
import type { SignInProvider } from './providers';
import { useSignInFlow } from './useSignInFlow';

export interface SignInScreenProps {
  /** Another account is being added while the current one stays signed in. */
  adding: boolean;
  webUrl: string;
  auth: Pick<AuthClient, 'sendCode' | 'signInWithCode'>;
  openExternal: (url: string) => void;
  /** Null until known. */
  providers: SignInProvider[] | null;
  browser: BrowserSignIn;
  refusal: Refusal | null;
  onProvider: (provider: SignInProvider) => void;
  /** Completes a sign-in with the session token the service answered. */
  onSignedIn: (token: string) => Promise<void>;
  onCancel: () => void;
}

const LEGAL_PAGES = [
  { key: 'signIn.terms', slug: 'terms-and-conditions' },
  { key: 'signIn.privacy', slug: 'privacy-policy' },
] as const;

/** One centred column: the product mark, a title, the step, and the legal links. */
export function SignInScreen(props: SignInScreenProps) {
  const { adding, refusal } = props;
  const { t } = useTranslation('desktop');
  const flow = useSignInFlow(props.auth, props.onSignedIn);
  const { restart } = flow;

  // A refused account sends the screen back to its start.
  useEffect(() => {
    if (refusal) restart();
  }, [refusal, restart]);

  const legalPage = (slug: string) => (event: MouseEvent) => {
    event.preventDefault();
    props.openExternal(`${stripTrailingSlashes(props.webUrl)}/legal/${slug}`);
  };

  const onCode = flow.step === 'code';
  return (
    <main className="sign-in">
      <div className="sign-in__column">
        <img className="sign-in__mark" src="/icons/tessel-256.png" alt={t('signIn.logo')} />
        <h1 className="sign-in__title">
          {t(onCode ? 'signIn.code.title' : adding ? 'signIn.addTitle' : 'signIn.title')}
        </h1>
        <p className="sign-in__subtitle">
          {onCode ? t('signIn.code.body', { email: flow.email.trim() }) : t('signIn.subtitle')}
        </p>
        {onCode ? (
          <CodeStep flow={flow} />
        ) : (
          <EmailStep
            flow={flow}
            providers={props.providers}
            browser={props.browser}
            onProvider={props.onProvider}
          />
        )}
        {flow.error && (
          <p className="sign-in__error" role="alert">
            {t(`signIn.errors.${flow.error}`)}
          </p>
        )}
        {refusal && !onCode && (
          <p className="sign-in__error" role="alert">
            {t(`signIn.refusals.${refusal.code}`, { email: refusal.email })}
          </p>
        )}
        {adding && (
          <button type="button" className="sign-in__cancel" onClick={props.onCancel}>
            {t('signIn.cancel')}
          </button>
        )}
      </div>
      <footer className="sign-in__footer">
        {LEGAL_PAGES.map(({ key, slug }) => (
          <a
            key={slug}
            href={`${stripTrailingSlashes(props.webUrl)}/legal/${slug}`}
            onClick={legalPage(slug)}
          >
            {t(key)}
          </a>
        ))}
      </footer>
    </main>
  );
}
