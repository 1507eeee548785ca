import { useTranslation } from 'react-i18next';
import { ProviderMark } from './providerMarks';
import { Spinner } from './Spinner';
import type { SignInProvider } from './providers';

interface ProviderButtonsProps {
  providers: SignInProvider[];
  /** The provider whose sign-in is under way in the browser. */
  pending: SignInProvider | null;
  disabled: boolean;
  onChoose: (provider: SignInProvider) => void;
}

/** One full-width button per provider, in the provider's own colours. */
export function ProviderButtons({ providers, pending, disabled, onChoose }: ProviderButtonsProps) {
  const { t } = useTranslation('desktop');
  return (
    <div className="sign-in__providers">
      {providers.map((provider) => (
        <button
          key={provider}
          type="button"
          className={`provider-button provider-button--${provider}`}
          disabled={disabled}
          aria-busy={pending === provider}
          onClick={() => onChoose(provider)}
        >
          {pending === provider ? <Spinner /> : <ProviderMark provider={provider} />}
          <span>{t(`signIn.providers.${provider}`)}</span>
        </button>
      ))}
    </div>
  );
}
