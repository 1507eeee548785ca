import { stripTrailingSlashes } from './authorisedFetch';

/** Where each client sends its requests, all under the service's API origin. */
export function apiBases(apiUrl: string) {
  const root = stripTrailingSlashes(apiUrl);
  const service = `${root}/api/tessel`;
  return {
    root,
    service,
    files: `${service}/files`,
    extras: service,
    agents: `${service}/agents`,
    auth: `${root}/api/auth`,
    api: `${root}/api`,
  };
}
