import type { Category, Project } from '../../core/model/library';
import type { Translate } from '../../core/model/labels';
import { projectLabel } from '../../core/model/projectRules';
import { viewParts, type ViewKey } from '../derive/viewKey';

export function platformName(platform: string, t: Translate): string {
  return t(`library.platforms.${platform}`, { ns: 'tessel', defaultValue: platform });
}

/** The name of a view as its header and the sidebar show it. */
export function viewLabel(
  view: ViewKey,
  lists: { categories: readonly Category[]; projects: readonly Project[] },
  t: Translate,
): string {
  const parts = viewParts(view);
  switch (parts.family) {
    case 'all':
    case 'favorites':
    case 'archive':
    case 'trash':
    case 'tags':
      return t(`library.views.${parts.family}`, { ns: 'tessel' });
    case 'platform':
      return platformName(parts.value, t);
    case 'category':
      return lists.categories.find((c) => c.slug === parts.value)?.name ?? parts.value;
    case 'project': {
      const project = lists.projects.find((p) => p.id === parts.value);
      return project ? projectLabel(project) : parts.value;
    }
    case 'tag':
      return `#${parts.value}`;
    case 'file':
      return parts.value === 'all'
        ? t('library.views.allFiles', { ns: 'tessel' })
        : t(`library.fileKinds.${parts.value}`, { ns: 'tessel' });
  }
}
