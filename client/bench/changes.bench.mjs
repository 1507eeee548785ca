// Deleting 500 drops in the real client against the stand-in over HTTP: undone within the 8 s
// hold, nothing reaches the service; left alone, one request goes out. Counted at the stand-in.
// Prints the figures; never part of the tests.
/* global console, setTimeout -- Node runs this file. */
import { libraryOpener, signedInHarness } from '../../e2e/lib/library.mjs';
import { startService } from '../../e2e/lib/service.mjs';

const EMAIL = 'bench@example.com';
const COUNT = 500;
const wait = (ms) => new Promise((done) => setTimeout(done, ms));

const service = await startService();
let harness;
let opener;
try {
  const drops = Array.from({ length: COUNT }, (_, n) => ({
    title: `Bench drop ${n}`,
    url: `https://example.com/bench/${n}`,
  }));
  await service.request('POST', '/__test/seed', {
    body: {
      users: [{ email: EMAIL, name: 'Bench', signIn: true }],
      workspaces: [{ personalOf: EMAIL, drops }],
    },
  });
  ({ harness } = await signedInHarness(service, EMAIL));
  opener = libraryOpener(harness, 'changes-bench');
  const page = await opener.open();
  const deletes = async () => {
    const answer = await service.request('GET', '/__test/requests?clear=1');
    return (await answer.json()).counts['POST /api/tessel/drops/bulk-delete'] ?? 0;
  };
  const selectAllAndDelete = async () => {
    await page.locator('.list-area__scroll').focus();
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Delete');
    await page.locator('[data-sonner-toast]', { hasText: `${COUNT} drops deleted` }).waitFor();
  };

  await deletes();
  const started = Date.now();
  await selectAllAndDelete();
  await wait(3000);
  await page.keyboard.press('Control+z');
  await page.locator('[role="listitem"][data-drop-id]').first().waitFor();
  const undoneAfter = Date.now() - started;
  await wait(10000);
  console.log(
    `delete ${COUNT} and undo after ${(undoneAfter / 1000).toFixed(1)} s: ${await deletes()} requests at the stand-in (goal 0)`,
  );

  await selectAllAndDelete();
  await wait(10000);
  console.log(`delete ${COUNT} left alone: ${await deletes()} request at the stand-in after 10 s`);
} finally {
  await opener?.close();
  await harness?.stop();
  await service.remove();
}
