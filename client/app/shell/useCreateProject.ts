import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from 'sonner';
import { codeMessage } from '../../core/api/errorMessages';
import { errorCode, TesselApiError } from '../../core/api/errors';
import type { ServiceClient } from '../../core/api/serviceClient';
import type { Library } from '../../library';

/**
 * Makes a project (named, or "Untitled") and opens it; a refusal, such as a name past the limit,
 * is said in a notice and nothing changes.
 */
export function useCreateProject(library: Library, client: Pick<ServiceClient, 'createProject'>) {
  const { t } = useTranslation('tessel');
  return useCallback(
    (name: string | null) => {
      client
        .createProject({ name: name ?? t('library.palette.untitledProject') })
        .then((project) => {
          if (!project) throw new TesselApiError('internal', 0);
          const projects = library.access.read().projects.filter((p) => p.id !== project.id);
          library.access.write({
            projects: [...projects, project].sort((a, b) => a.position - b.position),
          });
          library.openView(`project:${project.id}`);
        })
        .catch((error: unknown) => toast(codeMessage(errorCode(error), t)));
    },
    [library, client, t],
  );
}
