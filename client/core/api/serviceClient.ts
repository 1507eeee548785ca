import type { Fetch } from './authorisedFetch';
import { bindOperations } from './operation';
import { openSearch, type SearchMode } from './search';
import { serviceSender } from './senders';
import { serviceOperations } from './serviceOperations';
import { createTaggingFetch } from './workspaceTag';

export interface ClientOptions {
  /** A token of the client's own; the desktop's clients rely on the authorised fetch instead. */
  token?: string;
}

/** Drops, workspaces, team, comments, inbox, Slack, settings and accounts. */
export function createServiceClient(base: string, fetch: Fetch, options: ClientOptions = {}) {
  const transport = { base, fetch: createTaggingFetch(fetch), ...options };
  return {
    ...bindOperations(serviceOperations, serviceSender(transport)),
    /** Opened in the browser, so it is only an address. */
    slackInstallUrl(returnTo?: string): string {
      const query = returnTo === undefined ? '' : `?returnTo=${encodeURIComponent(returnTo)}`;
      return `${base}/slack/install${query}`;
    },
    search: (q: string, mode: SearchMode, signal?: AbortSignal) =>
      openSearch(transport, q, mode, signal),
    /** The share page a bookmarklet opens with a page's address and title. */
    shareUrl(url: string, title: string): string {
      return `${base}/share?${new URLSearchParams({ url, title }).toString()}`;
    },
  };
}

export type ServiceClient = ReturnType<typeof createServiceClient>;
