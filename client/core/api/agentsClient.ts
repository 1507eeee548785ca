import type { Fetch } from './authorisedFetch';
import { del, get, patch, post, bindOperations } from './operation';
import { agentsSender } from './senders';

export interface ApiKey {
  id: string;
  name: string;
  /** The key's product prefix, an ellipsis and its last four characters. */
  hint: string;
  scopes: string[];
  /** Null for no limit. */
  dropsPerDay: number | null;
  createdAt: string;
  lastUsedAt: string | null;
  expiresAt: string | null;
}

export interface ConnectedApp {
  id: string;
  client: {
    id: string;
    name: string | null;
    uri: string | null;
    icon: string | null;
    redirectUris?: string[];
  };
  scopes: string[];
  createdAt: string;
  lastUsedAt: string | null;
}

export interface NewApiKey {
  name: string;
  scopes: string[];
  dropsPerDay?: number;
}

const agentsOperations = {
  listKeys: get('/keys').returns<{ keys: ApiKey[] }>(),
  /** The secret comes once, in this answer. */
  createKey: post('/keys').sends<NewApiKey>().returns<{ key: ApiKey; secret: string }>(),
  renameKey: patch('/keys/{id}').sends<{ name: string }>().returns<{ key: ApiKey }>(),
  deleteKey: del('/keys/{id}'),
  listConnections: get('/connections').returns<{ connections: ConnectedApp[] }>(),
  disconnectApp: del('/connections/{id}'),
};

/** API keys and connected apps; no workspace header, failures are `AgentsApiError`. */
export function createAgentsClient(base: string, fetch: Fetch) {
  return bindOperations(agentsOperations, agentsSender({ base, fetch }));
}

export type AgentsClient = ReturnType<typeof createAgentsClient>;
