import { binaries } from './paths.mjs';
import { freePort, startProcess, tempDir } from './processes.mjs';

/**
 * The real host's command dispatcher on the fake platform, over loopback HTTP. It also serves
 * the embedded client build, exactly as the desktop app's own scheme does. Given the `dataDir`
 * of a stopped harness, a new one starts with what that one stored (its credential store is a
 * file there); a folder given this way is left in place at stop.
 */
export async function startHarness({ apiUrl, webUrl, env, dataDir: reuse } = {}) {
  const dataDir = reuse ? { path: reuse, remove: () => undefined } : tempDir('tessel-harness-');
  const port = await freePort();
  const args = ['--port', String(port), '--data-dir', dataDir.path];
  if (apiUrl) args.push('--api-url', apiUrl);
  if (webUrl) args.push('--web-url', webUrl);
  const process = await startProcess(binaries.harness, args, { ready: /listening on/, env });
  const origin = `http://127.0.0.1:${port}`;

  const call = async (method, path, body) => {
    const response = await fetch(origin + path, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return response.json();
  };

  return {
    origin,
    dataDir: dataDir.path,
    invoke: (command, args = {}) => call('POST', '/invoke', { command, args }),
    deliverDeepLinks: (links) => call('POST', '/control/deep-links', { links }),
    pageLoad: () => call('POST', '/control/page-load'),
    opened: () => call('GET', '/control/opened'),
    windowState: () => call('GET', '/control/window'),
    output: process.output,
    async stop() {
      await process.stop();
      dataDir.remove();
    },
  };
}
