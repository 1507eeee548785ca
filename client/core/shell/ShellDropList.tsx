import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { codeMessage } from '../api/errorMessages';
import type { Library } from '../../library/store/createLibrary';

/**
 * The shell's own plain view of the loaded drops: titles only, with the loading and error
 * states. The library's views replace it.
 */
export function ShellDropList({ library }: { library: Library }) {
  const { t } = useTranslation('desktop');
  const load = useStore(library.store, (state) => state.load);
  const loadError = useStore(library.store, (state) => state.loadError);
  const drops = useStore(library.store, (state) => state.drops);

  if (load === 'error') {
    return (
      <main className="shell-message" role="alert">
        <h1 className="shell-message__title">{t('setup.failedTitle')}</h1>
        <p className="shell-message__body">{codeMessage(loadError ?? 'internal', t)}</p>
        <div className="shell-message__actions">
          <button
            type="button"
            className="shell-button shell-button--primary"
            onClick={() => void library.refresh()}
          >
            {t('setup.retry')}
          </button>
        </div>
      </main>
    );
  }
  if (load !== 'ready') return <main className="shell-drops" aria-busy="true" />;
  return (
    <main className="shell-drops">
      <ul className="shell-drops__list">
        {drops.map((drop) => (
          <li key={drop.id} className="shell-drops__item">
            {drop.title || drop.url || drop.id}
          </li>
        ))}
      </ul>
    </main>
  );
}
