import { z } from '../model/zod';

const joinableWorkspaceSchema = z.object({
  id: z.string(),
  name: z.string(),
  logo: z.string().nullable(),
  memberCount: z.number(),
  joinMode: z.enum(['auto', 'request']),
  /** The user has already asked to join. */
  requested: z.boolean(),
});

export type JoinableWorkspace = z.infer<typeof joinableWorkspaceSchema>;

/** The well-formed entries of a joinable-workspaces answer. */
export function joinableWorkspaces(list: unknown): JoinableWorkspace[] {
  if (!Array.isArray(list)) return [];
  return list.flatMap((entry) => {
    const parsed = joinableWorkspaceSchema.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  });
}
