import { TesselApiError } from './errors';
import { errorField, readAnswer, type Transport } from './transport';

export type SearchMode = 'keyword' | 'hybrid';

/**
 * Starts a search whose answer is newline-separated JSON; the caller reads the body as it streams
 * and aborts it with `signal` when a newer query replaces it.
 */
export async function openSearch(
  transport: Transport,
  q: string,
  mode: SearchMode,
  signal?: AbortSignal,
): Promise<Response> {
  const query = new URLSearchParams({ q, mode, stream: '1', limit: '20' });
  let response: Response;
  try {
    response = await transport.fetch(`${transport.base}/search?${query.toString()}`, {
      ...(signal ? { signal } : {}),
    });
  } catch (error) {
    if (signal?.aborted) throw error;
    throw new TesselApiError('network', 0);
  }
  if (!response.ok) {
    throw new TesselApiError(errorField(await readAnswer(response)) ?? 'internal', response.status);
  }
  return response;
}
