import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { driveApp, signInApp, startDesktop, waitUntil } from '../lib/desktop.mjs';
import { binaries } from '../lib/paths.mjs';
import { runProcess } from '../lib/processes.mjs';
import { startService } from '../lib/service.mjs';

const ANN = 'ann@example.com';
// Where the e2e build's compiled-in configuration has the service.
const SERVICE_PORT = 47821;
// The hybrid answer waits this long before each of its two lines.
const LINE_DELAY_MS = 1500;

/** The signed-in app in the real window, searching through the real web view's fetch. */
describe('search in the real window', () => {
  let desktop;
  let service;
  let app;

  const key = async (keys) => {
    const pressed = await runProcess('xdotool', ['key', '--clearmodifiers', keys], { env: desktop.env });
    assert.equal(pressed.code, 0, pressed.output);
  };
  const windows = async () =>
    (await runProcess('xdotool', ['search', '--onlyvisible', '--pid', String(app.pid)], { env: desktop.env }))
      .output.trim()
      .split('\n')
      .filter(Boolean);
  const paletteOpen = "return document.querySelector('[role=\"dialog\"] [role=\"combobox\"]') !== null";

  before(async () => {
    desktop = await startDesktop({ keyring: true, windowManager: true });
    service = await startService({ port: SERVICE_PORT });
    const seeded = await service.request('POST', '/__test/seed', {
      body: {
        users: [{ email: ANN, name: 'Ann' }],
        workspaces: [
          {
            personalOf: ANN,
            active: true,
            drops: [
              // The whole word occurs here, so the local search tries no stems for it…
              { title: 'Coffee map', note: '서울에서 커피 마시기 좋은 곳' },
              // …and only the service's second pass finds this one, by the word without its particle.
              { title: 'Bus routes', note: '서울 시내 버스 노선 정리' },
            ],
          },
        ],
      },
    });
    assert.equal(seeded.status, 200);
    app = await driveApp(desktop, binaries.tesselE2e);
    await signInApp(app, await service.signIn(ANN));
    await app.waitFor("return document.querySelectorAll('[role=\"listitem\"][data-drop-id]').length === 2", 30000);
    const [window] = await windows();
    await runProcess('xdotool', ['windowactivate', '--sync', window], { env: desktop.env });
  });
  after(async () => {
    await app?.close();
    await service?.remove();
    await desktop?.stop();
  });

  test('Ctrl+P opens the palette and prints nothing; Escape closes it', async () => {
    const before = await windows();
    await key('ctrl+p');
    await app.waitFor(paletteOpen);
    // A print dialog would be a window of its own.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(await windows(), before);
    await key('Escape');
    await app.waitFor(paletteOpen.replace('!==', '==='));
  });

  test('the streamed answer shows line by line: the first hits before the last line is sent', async () => {
    // Only the hybrid answer counts here: the keyword request fails, which leaves it be.
    const scripted = await service.request('POST', '/__test/search', {
      body: { keyword: { status: 500 }, hybrid: { delayMs: LINE_DELAY_MS } },
    });
    assert.equal(scripted.status, 204);
    // What the list shows, each time it changes: its drops, and which carry a passage.
    await app.execute(`
      window.__shown = [];
      const started = performance.now();
      const note = () => {
        const rows = [...document.querySelectorAll('[role="listitem"][data-drop-id]')].map(
          (row) => row.querySelector('.row__title').textContent +
            (row.querySelector('.row__passage') ? ': ' + row.querySelector('.row__passage').textContent : ''),
        ).join(' | ');
        if (window.__shown.at(-1)?.rows !== rows) {
          window.__shown.push({ rows, at: Math.round(performance.now() - started) });
        }
      };
      new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true });
      const input = document.querySelector('input[type="search"]');
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      setValue.call(input, '서울에서');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    `);
    await waitUntil(
      async () => / \| Bus routes: /.test(await app.execute('return window.__shown.at(-1)?.rows')),
      'the final line',
    );
    const shown = await app.execute('return window.__shown');
    const local = shown.findIndex((state) => state.rows === 'Coffee map');
    const partial = shown.findIndex((state) => /^Coffee map: 서울에서 커피[^|]*$/.test(state.rows));
    const final = shown.findIndex((state) => /Bus routes: 서울 시내 버스/.test(state.rows));
    const states = JSON.stringify(shown);
    // The local hit at once; the partial line's passage; a line later, the second pass's find.
    assert.ok(local >= 0 && local < partial && partial < final, states);
    assert.ok(shown[final].at - shown[partial].at >= LINE_DELAY_MS - 300, states);
    await desktop.screenshot('desktop-search-streamed');
  });
});
