import { createAuthorisedFetch, type Fetch } from '../api/authorisedFetch';
import { apiBases } from '../api/bases';
import { createServiceClient } from '../api/serviceClient';
import { WORKSPACE_HEADER } from '../api/workspaceTag';

// The workspace tag names the window's own account's workspace; another account's requests must
// neither carry it nor set off its switch.
const untagged: Fetch = (input, init) => {
  const request = new Request(input, init);
  request.headers.delete(WORKSPACE_HEADER);
  return globalThis.fetch(request);
};

/** A service client for one stored account's token; a 401 there restarts nothing. */
export function accountClient(apiUrl: string, token: string) {
  const fetch = createAuthorisedFetch({
    apiUrl,
    token: () => token,
    onUnauthorized: () => undefined,
    fetch: untagged,
  });
  return createServiceClient(apiBases(apiUrl).service, fetch);
}

export type AccountClient = Pick<
  ReturnType<typeof accountClient>,
  'listWorkspaces' | 'joinableWorkspaces' | 'setActiveWorkspace'
>;
