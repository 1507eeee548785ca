import type { Fetch } from './authorisedFetch';
import { ChatApiError } from './errors';

type Query = Record<string, string | undefined>;

export interface ChatHistoryPage {
  chats: { id: string; title: string; createdAt: string }[];
  hasMore: boolean;
}

export interface SavedChat<Message> {
  messages: Message[];
  chat: { title?: string };
  votes: unknown;
}

const HISTORY_PAGE = '10';

/**
 * The assistant's endpoints, through the authorised fetch alone (no workspace header). A dotted
 * path names the URL path under the API prefix: `ai.chat` is `/api/ai/chat`.
 */
export function createChatClient(apiBase: string, fetch: Fetch) {
  const url = (dotted: string, query: Query = {}) => {
    const params = new URLSearchParams();
    for (const [key, value] of Object.entries(query))
      if (value !== undefined) params.set(key, value);
    const search = params.toString();
    return `${apiBase}/${dotted.split('.').map(encodeURIComponent).join('/')}${search ? `?${search}` : ''}`;
  };

  const send = async (target: string, init: RequestInit = {}): Promise<Response> => {
    const response = await fetch(target, init);
    if (!response.ok) throw new ChatApiError(response.status, await response.text());
    return response;
  };
  const json = async <T>(target: string, init?: RequestInit) =>
    (await (await send(target, init)).json()) as T;

  return {
    url,
    /** The streamed reply of one turn; the caller reads the body. */
    async sendTurn(turn: object, signal?: AbortSignal): Promise<Response> {
      const response = await send(url('ai.chat'), {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify(turn),
        ...(signal ? { signal } : {}),
      });
      if (!response.body) throw new ChatApiError(response.status, '');
      return response;
    },
    loadChat: <Message>(id: string) =>
      json<SavedChat<Message>>(`${url('chat')}/${encodeURIComponent(id)}`),
    deleteChat: async (id: string): Promise<void> => {
      await send(url('chat', { id }), { method: 'DELETE' });
    },
    history: (endingBefore?: string) =>
      json<ChatHistoryPage>(url('history', { ending_before: endingBefore, limit: HISTORY_PAGE })),
    suggestions: (locale: string) =>
      json<{ suggestions: unknown }>(url('ai.chat.suggestions', { locale })),
  };
}

export type ChatClient = ReturnType<typeof createChatClient>;
