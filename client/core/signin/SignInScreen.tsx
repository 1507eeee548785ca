import { useTranslation } from 'react-i18next';

/** The sign-in screen's frame: the product mark, title and subtitle. */
export function SignInScreen({ adding }: { adding: boolean }) {
  const { t } = useTranslation('desktop');
  return (
    <main className="sign-in">
      <div className="sign-in__column">
        <img className="sign-in__mark" src="/icons/tessel-256.png" alt={t('signIn.logo')} />
        <h1 className="sign-in__title">{t(adding ? 'signIn.addTitle' : 'signIn.title')}</h1>
        <p className="sign-in__subtitle">{t('signIn.subtitle')}</p>
      </div>
    </main>
  );
}
