import { describe, expect, it } from 'vitest';
import { createSlackConnector } from './slackConnector';

describe('the Slack connector', () => {
  it.each([
    [
      'a token',
      () => Response.json({ token: 'a b/c' }),
      'https://tessel.test/auth/desktop/slack?token=a%20b%2Fc',
    ],
    [
      'a refusal',
      () => Response.json({ error: 'unauthorized' }, { status: 401 }),
      'https://tessel.test/onboarding',
    ],
    ['an empty token', () => Response.json({ token: '' }), 'https://tessel.test/onboarding'],
    ['a body that is not JSON', () => new Response('<html>'), 'https://tessel.test/onboarding'],
    [
      'no answer',
      () => Promise.reject(new TypeError('Failed to fetch')),
      'https://tessel.test/onboarding',
    ],
  ])('with %s opens %s', async (_case, answer, expected) => {
    const asked: string[] = [];
    const opened: string[] = [];
    const connect = createSlackConnector({
      apiUrl: 'https://api.tessel.test/',
      webUrl: 'https://tessel.test',
      fetch: async (input) => {
        asked.push(String(input));
        return answer();
      },
      openExternal: (url) => opened.push(url),
    });
    await connect();
    expect(asked).toEqual(['https://api.tessel.test/api/auth/one-time-token/generate']);
    expect(opened).toEqual([expected]);
  });
});
