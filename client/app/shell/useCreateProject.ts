import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { Changes, Library } from '../../library';

/** Makes a project (named, or "Untitled") and opens it; a refusal is told by the library. */
export function useCreateProject(library: Library, changes: Pick<Changes, 'createProject'>) {
  const { t } = useTranslation('tessel');
  return useCallback(
    (name: string | null) => {
      void changes
        .createProject(name ?? t('library.palette.untitledProject'))
        .then((project) => project && library.openView(`project:${project.id}`));
    },
    [library, changes, t],
  );
}
