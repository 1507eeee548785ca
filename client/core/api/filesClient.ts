import type { Fetch } from './authorisedFetch';
import { filesOperations } from './filesOperations';
import { bindOperations } from './operation';
import { serviceSender } from './senders';
import type { ClientOptions } from './serviceClient';
import { createTaggingFetch } from './workspaceTag';

/** Uploads, file content, versions, usage and file preferences. */
export function createFilesClient(base: string, fetch: Fetch, options: ClientOptions = {}) {
  const transport = { base, fetch: createTaggingFetch(fetch), ...options };
  return {
    ...bindOperations(filesOperations, serviceSender(transport)),
    /** The address of a file's bytes, for views that load it themselves. */
    contentUrl(fileId: string, version?: number): string {
      const query = version === undefined ? '' : `?version=${version}`;
      return `${base}/${encodeURIComponent(fileId)}/content${query}`;
    },
  };
}

export type FilesClient = ReturnType<typeof createFilesClient>;
