import { stripTrailingSlashes, type Fetch } from '../../core/api/authorisedFetch';
import { apiBases } from '../../core/api/bases';

async function oneTimeToken(apiUrl: string, fetch: Fetch): Promise<string> {
  const response = await fetch(`${apiBases(apiUrl).auth}/one-time-token/generate`);
  if (!response.ok) throw new Error(`one-time token: ${response.status}`);
  const body: unknown = await response.json().catch(() => null);
  const token = (body as { token?: unknown } | null)?.token;
  if (typeof token !== 'string' || token === '') throw new Error('one-time token: none');
  return token;
}

/**
 * Connects Slack in the user's browser, signed in as this account through a one-time token;
 * without a token the browser opens the web set-up instead, where the user signs in there.
 */
export function createSlackConnector(options: {
  apiUrl: string;
  webUrl: string;
  fetch: Fetch;
  openExternal(url: string): void;
}): () => Promise<void> {
  const web = stripTrailingSlashes(options.webUrl);
  return async () => {
    try {
      const token = await oneTimeToken(options.apiUrl, options.fetch);
      options.openExternal(`${web}/auth/desktop/slack?token=${encodeURIComponent(token)}`);
    } catch {
      options.openExternal(`${web}/onboarding`);
    }
  };
}
