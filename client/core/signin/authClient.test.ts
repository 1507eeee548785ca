import { http, HttpResponse } from 'msw';
import { API_URL, startApiServer } from '../api/test/apiServer';
import { createAuthClient } from './authClient';
import { AuthError } from './authErrors';
import { browserSignInUrl } from './providers';
import { codeDigits, isEmailShape } from './signInRules';

const AUTH = `${API_URL}/api/auth`;
const server = startApiServer();
const auth = createAuthClient(`${API_URL}//`);

/** Answers one endpoint and keeps what it was sent. */
function answer(method: 'get' | 'post', path: string, reply: () => Response) {
  const sent: Request[] = [];
  server.use(
    http[method](AUTH + path, ({ request }) => {
      sent.push(request.clone());
      return reply();
    }),
  );
  return sent;
}

const failure = (error: AuthError['code']) => expect.objectContaining({ code: error });

describe('e-mail codes', () => {
  test.each([
    ['ann@example.com', true],
    ['  ann.b+tag@mail.example.co.kr  ', true],
    ['ann@example', false],
    ['ann example@x.com', false],
    ['@example.com', false],
    ['ann@@example.com', false],
    ['', false],
  ])('%j has the shape of an address: %s', (email, valid) => {
    expect(isEmailShape(email.trim())).toBe(valid);
  });

  test.each([
    ['123456', '123456'],
    ['123 456', '123456'],
    [' 12-34-56 ', '123456'],
    ['12345', null],
    ['1234567', null],
    ['abcdef', null],
  ])('code %j reads as %j', (typed, digits) => {
    expect(codeDigits(typed)).toBe(digits);
  });

  test('an address is sent trimmed, as a sign-in code request', async () => {
    const sent = answer('post', '/email-otp/send-verification-otp', () =>
      HttpResponse.json({ success: true }),
    );
    await auth.sendCode('  ann@example.com ');
    expect(await sent[0]?.json()).toEqual({ email: 'ann@example.com', type: 'sign-in' });
    expect(sent[0]?.headers.get('content-type')).toBe('application/json');
    expect(sent[0]?.headers.get('authorization')).toBeNull();
  });

  test('a malformed address and a short code are refused before anything is sent', async () => {
    await expect(auth.sendCode('ann@example')).rejects.toEqual(failure('invalid_email'));
    await expect(auth.signInWithCode('ann@example.com', '12345')).rejects.toEqual(
      failure('invalid_code'),
    );
  });

  test('a code typed in two groups is sent as six digits', async () => {
    const sent = answer('post', '/sign-in/email-otp', () =>
      HttpResponse.json({ token: 'session-token' }),
    );
    expect(await auth.signInWithCode(' ann@example.com', '123 456')).toBe('session-token');
    expect(await sent[0]?.json()).toEqual({ email: 'ann@example.com', otp: '123456' });
  });

  test.each([
    [400, 'invalid_email', 'invalid_code'],
    [401, 'invalid_code', 'invalid_code'],
    [403, 'too_many_tries', 'too_many_tries'],
    [429, 'rate_limited', 'rate_limited'],
    [500, 'failed', 'failed'],
    [404, 'failed', 'failed'],
  ] as const)('status %i: sending %s, signing in %s', async (status, sending, signingIn) => {
    const reply = () => HttpResponse.json({ error: 'x' }, { status });
    answer('post', '/email-otp/send-verification-otp', reply);
    answer('post', '/sign-in/email-otp', reply);
    await expect(auth.sendCode('ann@example.com')).rejects.toEqual(failure(sending));
    await expect(auth.signInWithCode('ann@example.com', '123456')).rejects.toEqual(
      failure(signingIn),
    );
  });
});

describe('reading the token of a sign-in', () => {
  test.each([
    {
      name: 'the header wins',
      reply: () =>
        HttpResponse.json({ token: 'body' }, { headers: { 'set-auth-token': 'header' } }),
      token: 'header',
    },
    {
      name: "then the body's token",
      reply: () => HttpResponse.json({ token: 'body' }),
      token: 'body',
    },
    {
      name: "then the session's token",
      reply: () => HttpResponse.json({ token: '', session: { token: 'inner' } }),
      token: 'inner',
    },
    { name: 'none at all fails', reply: () => HttpResponse.json({ user: {} }), token: null },
    { name: 'no JSON fails', reply: () => new HttpResponse('ok'), token: null },
  ])('$name', async ({ reply, token }) => {
    answer('post', '/one-time-token/verify', reply);
    const redeemed = auth.redeem('one-time-token');
    if (token) await expect(redeemed).resolves.toBe(token);
    else await expect(redeemed).rejects.toEqual(failure('failed'));
  });

  test('a refused one-time token fails whatever the status', async () => {
    const sent = answer('post', '/one-time-token/verify', () =>
      HttpResponse.json({ error: 'invalid_token' }, { status: 400 }),
    );
    await expect(auth.redeem('one-time-token')).rejects.toEqual(failure('failed'));
    expect(await sent[0]?.json()).toEqual({ token: 'one-time-token' });
  });
});

describe('session', () => {
  const user = { id: 'u1', email: 'ann@example.com', name: 'Ann', image: 'https://img/a.png' };

  test.each([
    { name: 'a user', reply: () => HttpResponse.json({ user }), result: user },
    {
      name: 'a user without name or picture',
      reply: () => HttpResponse.json({ user: { id: 'u1', email: 'ann@example.com' } }),
      result: { id: 'u1', email: 'ann@example.com', name: 'ann@example.com', image: null },
    },
    { name: '401', reply: () => HttpResponse.json({}, { status: 401 }), result: null },
    {
      name: 'a body without an e-mail',
      reply: () => HttpResponse.json({ user: { id: 'u1' } }),
      result: null,
    },
    { name: 'no session', reply: () => HttpResponse.json(null), result: null },
    { name: '500', reply: () => HttpResponse.json({}, { status: 500 }), result: 'failed' as const },
    {
      name: 'an HTML page',
      reply: () => HttpResponse.html('<p>portal</p>'),
      result: 'network' as const,
    },
    {
      name: 'broken JSON',
      reply: () =>
        new HttpResponse('{"user":', { headers: { 'content-type': 'application/json' } }),
      result: 'network' as const,
    },
  ])('$name', async ({ reply, result }) => {
    const sent = answer('get', '/get-session', reply);
    const session = auth.session('tok');
    if (typeof result === 'string') await expect(session).rejects.toEqual(failure(result));
    else await expect(session).resolves.toEqual(result);
    expect(sent[0]?.headers.get('authorization')).toBe('Bearer tok');
  });

  test('no response at all is a network failure', async () => {
    server.use(http.get(`${AUTH}/get-session`, () => HttpResponse.error()));
    await expect(auth.session('tok')).rejects.toEqual(failure('network'));
  });
});

describe('sign-out and providers', () => {
  test('signing out sends an empty record with the token and swallows failures', async () => {
    const sent = answer('post', '/sign-out', () => HttpResponse.json({}, { status: 500 }));
    await expect(auth.signOut('tok')).resolves.toBeUndefined();
    expect(await sent[0]?.json()).toEqual({});
    expect(sent[0]?.headers.get('authorization')).toBe('Bearer tok');
    server.use(http.post(`${AUTH}/sign-out`, () => HttpResponse.error()));
    await expect(auth.signOut('tok')).resolves.toBeUndefined();
  });

  test.each([
    [{ providers: ['github', 'myspace', 'kakao', 7] }, ['github', 'kakao']],
    [{ providers: 'google' }, []],
    [{}, []],
  ])('providers %j read as %j', async (body, providers) => {
    answer('get', '/sign-in-providers', () => HttpResponse.json(body));
    expect(await auth.providers()).toEqual(providers);
  });

  test('providers fail on a refusal', async () => {
    answer('get', '/sign-in-providers', () => HttpResponse.json({}, { status: 503 }));
    await expect(auth.providers()).rejects.toEqual(failure('failed'));
  });

  test.each([
    [false, 'https://web.test/auth/desktop/start?provider=kakao'],
    [true, 'https://web.test/auth/desktop/start?provider=kakao&add=1'],
  ])('the browser sign-in page while adding=%s', (adding, url) => {
    expect(browserSignInUrl('https://web.test/', 'kakao', adding)).toBe(url);
  });
});
