import { Inbox } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useLibrary, useLibraryState } from '../LibraryContext';
import { isNarrowed } from '../derive/filters';
import type { EmptyAction } from './emptyState';
import { emptyStateFor } from './emptyState';

export type EmptyHandlers = Partial<Record<'importBookmarks' | 'upload' | 'connect', () => void>>;

/** The title, body and actions of an empty list. */
export function EmptyStateView({
  handlers,
  uploads,
}: {
  handlers: EmptyHandlers;
  uploads: boolean;
}) {
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const state = useLibraryState((s) => s);
  const model = emptyStateFor({
    view: state.view,
    narrowed: isNarrowed(state),
    query: state.query,
    workspaceEmpty: state.drops.length === 0,
    status: state.status,
    uploads,
  });
  const run: Record<EmptyAction, (() => void) | undefined> = {
    clear: library.clearFilters,
    searchAll: () => {
      const query = state.query;
      library.openView('all');
      library.setQuery(query);
    },
    browseAll: () => library.openView('all'),
    importBookmarks: handlers.importBookmarks,
    upload: handlers.upload,
    connect: handlers.connect,
  };
  const labels: Record<EmptyAction, string> = {
    clear: 'clear',
    searchAll: 'searchAll',
    browseAll: 'browseAll',
    importBookmarks: 'importBookmarks',
    upload: 'uploadFiles',
    connect: 'connectApps',
  };
  return (
    <div className="empty-state" role="status">
      <Inbox className="empty-state__icon" size={28} strokeWidth={1.5} aria-hidden="true" />
      <h2 className="empty-state__title">
        {t(`library.empty.${model.title}`, { query: state.query.trim() })}
      </h2>
      <p className="empty-state__body">{t(`library.empty.${model.body}`)}</p>
      {model.actions.length > 0 && (
        <div className="empty-state__actions">
          {model.actions.map((action, index) => (
            <button
              key={action}
              type="button"
              className={index === 0 ? 'button button--primary' : 'button button--quiet'}
              disabled={!run[action]}
              onClick={run[action]}
            >
              {t(`library.empty.${labels[action]}`)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
