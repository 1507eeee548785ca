import type { Fetch } from './authorisedFetch';
import type { JsonObject } from '../model/json';
import { extrasOperations } from './extrasOperations';
import { bindOperations, post } from './operation';
import { extrasSender, serviceSender } from './senders';
import { buildRequest, readAnswer, type Transport } from './transport';
import { createTaggingFetch } from './workspaceTag';

/** The reader copy of a page; reading it never fails. */
export type ReaderResult =
  { state: 'missing' } | { state: 'error' } | { state: 'ready'; document: JsonObject };

// Saving links reports the service's codes, unlike the rest of this client.
const linkOperations = {
  saveLinks: post('/links/save').sends<{ urls: string[] }>().returns<JsonObject>(),
};

/** Imports, reader, connections, sources, digest, AI preferences, milestones and shares. */
export function createExtrasClient(base: string, fetch: Fetch) {
  const transport: Transport = { base, fetch: createTaggingFetch(fetch) };
  return {
    ...bindOperations(extrasOperations, extrasSender(transport)),
    ...bindOperations(linkOperations, serviceSender(transport)),
    reader: (dropId: string) => readReader(transport, dropId),
  };
}

async function readReader(transport: Transport, dropId: string): Promise<ReaderResult> {
  try {
    const response = await transport.fetch(
      ...buildRequest(transport, { method: 'GET', path: `/reader/${encodeURIComponent(dropId)}` }),
    );
    if (response.status === 404) return { state: 'missing' };
    const document = await readAnswer(response);
    if (!response.ok || typeof document !== 'object' || document === null)
      return { state: 'error' };
    return { state: 'ready', document: document as JsonObject };
  } catch {
    return { state: 'error' };
  }
}

export type ExtrasClient = ReturnType<typeof createExtrasClient>;
