import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { binaries, repoRoot } from './paths.mjs';
import { freePort, startProcess, tempDir } from './processes.mjs';

// The service of the build under test, or the service's own build folder when only it is built.
const serviceBinary = [
  binaries.service,
  resolve(repoRoot, 'build-service/service/tessel-service'),
].find((path) => existsSync(path));

/**
 * The stand-in service with its test API on a free loopback port, or on `port` (the real app
 * reaches the service where its compiled-in configuration says). `stop()` ends the process but
 * keeps its data until `remove()`, so a test can take the service away and bring it back.
 */
export async function startService({ port: fixedPort } = {}) {
  if (!serviceBinary) throw new Error('tessel-service is not built');
  const data = tempDir('tessel-service-');
  const port = fixedPort ?? (await freePort());
  const args = ['--port', String(port), '--data', data.path, '--test-api'];
  let process = await startProcess(serviceBinary, args, { ready: /listening on/ });
  const origin = `http://127.0.0.1:${port}`;

  const request = async (method, path, { token, body } = {}) => {
    const headers = {};
    if (token) headers.authorization = `Bearer ${token}`;
    if (body !== undefined) headers['content-type'] = 'application/json';
    return fetch(origin + path, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
  };

  const service = {
    origin,
    request,
    /** The last sign-in code the service mailed to the address. */
    async mailboxCode(email) {
      const response = await request('GET', `/__test/mailbox?email=${encodeURIComponent(email)}`);
      if (!response.ok) throw new Error(`no code for ${email}: ${response.status}`);
      return (await response.json()).code;
    },
    /** Signs in with an e-mail code, as a second device would; answers the session token. */
    async signIn(email) {
      const sent = await request('POST', '/api/auth/email-otp/send-verification-otp', {
        body: { email, type: 'sign-in' },
      });
      if (!sent.ok) throw new Error(`sending a code to ${email}: ${sent.status}`);
      const otp = await service.mailboxCode(email);
      const signedIn = await request('POST', '/api/auth/sign-in/email-otp', {
        body: { email, otp },
      });
      if (!signedIn.ok) throw new Error(`signing in ${email}: ${signedIn.status}`);
      return { token: signedIn.headers.get('set-auth-token'), user: (await signedIn.json()).user };
    },
    /** The user the service answers for a token, or null once it refuses the token. */
    async sessionUser(token) {
      const response = await request('GET', '/api/auth/get-session', { token });
      if (response.status === 401) return null;
      return (await response.json()).user;
    },
    stop: () => process.stop(),
    async restart() {
      process = await startProcess(serviceBinary, args, { ready: /listening on/ });
    },
    async remove() {
      await process.stop();
      data.remove();
    },
  };
  return service;
}
