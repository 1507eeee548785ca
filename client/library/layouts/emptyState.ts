import type { Status } from '../../core/model/status';
import { viewParts, type ViewKey } from '../derive/viewKey';

export type EmptyAction =
  'clear' | 'searchAll' | 'importBookmarks' | 'upload' | 'connect' | 'browseAll';

export interface EmptyStateModel {
  /** Keys of the `library.empty` texts. */
  title: string;
  body: string;
  actions: EmptyAction[];
}

export interface EmptyInput {
  view: ViewKey;
  narrowed: boolean;
  query: string;
  /** The workspace holds no drops at all. */
  workspaceEmpty: boolean;
  status: Status | null;
  uploads: boolean;
}

function appsConnected(status: Status | null): boolean {
  return Boolean(status?.slack && status.slack.state !== 'revoked');
}

/** The empty state of an empty list, by what emptied it and where. */
export function emptyStateFor(input: EmptyInput): EmptyStateModel {
  const { view, uploads } = input;
  if (input.narrowed) {
    const searchAll = view !== 'all' && input.query.trim() !== '';
    return {
      title: input.query.trim() ? 'noMatchQuery' : 'noMatch',
      body: 'tryOther',
      actions: searchAll ? ['clear', 'searchAll'] : ['clear'],
    };
  }
  const family = viewParts(view).family;
  switch (family) {
    case 'all':
      if (!input.workspaceEmpty) return { title: 'nothing', body: 'nothingBody', actions: [] };
      if (appsConnected(input.status)) {
        return {
          title: 'noDrops',
          body: uploads ? 'fromAppsUploads' : 'fromApps',
          actions: uploads ? ['importBookmarks', 'upload'] : ['importBookmarks'],
        };
      }
      return {
        title: 'noDrops',
        body: uploads ? 'connectBodyUploads' : 'connectBody',
        actions: uploads ? ['connect', 'upload'] : ['connect'],
      };
    case 'file':
      return {
        title: 'noFiles',
        body: uploads ? 'noFilesBody' : 'noFilesBodyOff',
        actions: uploads ? ['upload'] : ['browseAll'],
      };
    case 'project':
      return { title: 'noProjectDrops', body: 'noProjectDropsBody', actions: ['browseAll'] };
    case 'favorites':
      return { title: 'noFavorites', body: 'noFavoritesBody', actions: [] };
    case 'archive':
      return { title: 'archiveEmpty', body: 'archiveEmptyBody', actions: [] };
    case 'trash':
      return { title: 'trashEmpty', body: 'trashEmptyBody', actions: [] };
    default:
      return { title: 'nothing', body: 'nothingBody', actions: [] };
  }
}
