import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from 'sonner';
import { codeMessage } from '../../core/api/errorMessages';
import { errorCode, TesselApiError } from '../../core/api/errors';
import type { ServiceClient } from '../../core/api/serviceClient';
import type { Library } from '../../library';

/**
 * Making a category or a project from a picker's typed name: a category named as one that exists
 * (in any case) is that one and nothing is sent; what is made joins the store's list; a refusal
 * is said in a notice and answers nothing.
 */
export function useCreators(
  library: Library,
  client: Pick<ServiceClient, 'createCategory' | 'createProject'>,
) {
  const { t } = useTranslation('tessel');
  return useMemo(() => {
    const failed = (error: unknown) => {
      toast(codeMessage(errorCode(error), t));
      return null;
    };
    return {
      async createCategory(raw: string): Promise<string | null> {
        const name = raw.trim();
        if (!name) return null;
        const lower = name.toLowerCase();
        const known = library.access
          .read()
          .categories.find((category) => category.name.toLowerCase() === lower);
        if (known) return known.slug;
        try {
          const category = await client.createCategory({ name });
          if (!category) throw new TesselApiError('internal', 0);
          const others = library.access.read().categories.filter((c) => c.slug !== category.slug);
          library.access.write({ categories: [...others, category] });
          return category.slug;
        } catch (error) {
          return failed(error);
        }
      },
      async createProject(raw: string) {
        const name = raw.trim();
        if (!name) return null;
        try {
          const project = await client.createProject({ name, icon: null });
          if (!project) throw new TesselApiError('internal', 0);
          const others = library.access.read().projects.filter((p) => p.id !== project.id);
          library.access.write({
            projects: [...others, project].sort((a, b) => a.position - b.position),
          });
          return project;
        } catch (error) {
          return failed(error);
        }
      },
    };
  }, [library, client, t]);
}
