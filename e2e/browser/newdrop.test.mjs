import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { demoLibrary } from '../lib/library.mjs';
import { checkEachTheme, showLanguage } from '../lib/looks.mjs';
import { eventually } from '../lib/signedIn.mjs';

const LINK = 'https://news.example/story';
const PASTED = 'https://news.example/pasted';

/** Capturing a new drop on its page, in Debian's Chromium against the stand-in. */
describe('the new-drop page', () => {
  let demo;
  before(async () => {
    demo = await demoLibrary('newdrop', async (service) => {
      const scripted = await service.request('POST', '/__test/previews', {
        body: {
          previews: [
            { url: LINK, title: 'A story', author: { name: 'Ann' } },
            { url: PASTED, title: 'A pasted story' },
          ],
        },
      });
      assert.equal(scripted.status, 204);
    });
  });
  after(() => demo?.stop());

  const serviceDrops = async () => {
    const answer = await demo.service.request('GET', '/api/tessel/drops', {
      token: demo.account.token,
    });
    return (await answer.json()).drops;
  };
  const pageOf = (page, name) => page.getByRole('region', { name });

  test('a pasted link shows its preview; closing saves it to All drops, and Undo takes it back', async () => {
    const page = await demo.opener.open();
    await page
      .getByRole('navigation', { name: 'Library' })
      .getByRole('button', { name: 'New drop' })
      .click();
    const text = page.getByRole('textbox', { name: 'Note' });
    await eventually(() => text.evaluate((element) => element === document.activeElement), {
      what: 'the focus in the new drop’s text',
    });
    await text.fill(LINK);
    const card = pageOf(page, 'New drop').locator('.link-preview');
    await card.getByText('A story').waitFor();
    assert.match(await card.innerText(), /Ann · news\.example/);
    await checkEachTheme(page, 'new-drop-link-en', { include: '.new-drop' });

    await pageOf(page, 'New drop').getByRole('button', { name: 'Close' }).click();
    const saved = await eventually(
      async () =>
        (await serviceDrops()).find(
          (drop) => drop.url === LINK && drop.kind === 'link' && drop.status === 'ready',
        ),
      { what: 'the link saved as a drop', timeoutMs: 15000 },
    );
    await page.locator(`[role="listitem"][data-drop-id="${saved.id}"]`).waitFor();
    assert.equal(await pageOf(page, 'New drop').count(), 0);
    const notice = page.locator('[data-sonner-toast]', {
      hasText: 'Saved to All drops',
    });
    await notice.getByRole('button', { name: 'Undo' }).click();
    await eventually(async () => !(await serviceDrops()).some((drop) => drop.id === saved.id), {
      what: 'the new drop taken back',
    });
  });

  test('in Korean, Alt+N opens a page whose note is kept as typed, and Escape saves it', async () => {
    const page = await demo.opener.open();
    await showLanguage(page, 'ko');
    await page.locator('[role="listitem"][data-drop-id]').first().waitFor();
    await page.keyboard.press('Alt+n');
    const text = page.getByRole('textbox', { name: '노트' });
    await text.waitFor();
    const note = '회의 메모: 다음 주 화요일 https://docs.example/plan 확인';
    await text.pressSequentially(note, { delay: 5 });
    await page.getByRole('status').filter({ hasText: '저장됨' }).waitFor();
    await checkEachTheme(page, 'new-drop-note-ko', { include: '.new-drop' });
    await text.press('Escape');
    await eventually(
      async () =>
        (await serviceDrops()).some(
          (drop) => drop.note === note && drop.kind === 'note' && drop.status === 'ready',
        ),
      { what: 'the note committed as typed', timeoutMs: 15000 },
    );
    await page.locator('[data-sonner-toast]', { hasText: '모든 드롭에 저장했어요' }).waitFor();
  });

  test('the links of a typed note are saved as drops of their own, each with its chip', async () => {
    const page = await demo.opener.open();
    const known = (await serviceDrops()).find((drop) => drop.url?.startsWith('https://'));
    assert.ok(known, 'a demo drop with a link');
    await page.locator('[role="listitem"][data-drop-id]').first().waitFor();
    await page.keyboard.press('Alt+n');
    const text = page.getByRole('textbox', { name: 'Note' });
    const fresh = 'https://fresh.example/reading';
    await text.pressSequentially(`To read: ${fresh}, and again ${known.url} (old one).`, {
      delay: 2,
    });
    const chips = pageOf(page, 'New drop').getByRole('list', {
      name: 'Links in the note',
    });
    const chip = (url) => chips.getByRole('listitem').filter({ hasText: url });
    await chip(fresh).getByText('Saved as a drop').waitFor();
    await chip(known.url).getByText('Already in your library').waitFor();
    const saved = await eventually(
      async () => (await serviceDrops()).find((drop) => drop.url === fresh),
      { what: 'the note’s link saved as a drop' },
    );
    await checkEachTheme(page, 'new-drop-chips-en', { include: '.new-drop' });

    await chip(fresh).getByRole('button').click();
    await page.locator(`[role="listitem"][data-drop-id="${saved.id}"]`).waitFor();
    await text.press('Escape');
    await page.locator('[data-sonner-toast]', { hasText: 'Saved to All drops' }).waitFor();
  });

  /** Sends a paste or drag event to the list, as the window would, with `data` in its transfer. */
  const send = (page, type, data) =>
    page.evaluate(
      ({ type, data }) => {
        const transfer = new DataTransfer();
        for (const [format, value] of Object.entries(data.strings ?? {})) {
          transfer.setData(format, value);
        }
        for (const name of data.files ?? []) {
          transfer.items.add(new File(['bytes'], name, { type: 'text/plain' }));
        }
        const target = document.querySelector('[role="listitem"][data-drop-id]');
        const init = { bubbles: true, cancelable: true };
        const event =
          type === 'paste'
            ? new ClipboardEvent(type, { ...init, clipboardData: transfer })
            : new DragEvent(type, { ...init, dataTransfer: transfer });
        target.dispatchEvent(event);
      },
      { type, data },
    );

  test('a link pasted outside fields opens a page with its preview, and closing saves it', async () => {
    const page = await demo.opener.open();
    await send(page, 'paste', {
      strings: { 'text/plain': JSON.stringify({ kind: 'tessel/drops', drops: [{ url: PASTED }] }) },
    });
    await send(page, 'paste', { strings: { 'text/plain': ` ${PASTED}\n` } });
    const text = page.getByRole('textbox', { name: 'Note' });
    assert.equal(await text.inputValue(), PASTED);
    const newDrop = pageOf(page, 'New drop');
    await newDrop.locator('.link-preview').getByText('A pasted story').waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Title' }).inputValue(), 'A pasted story');
    await newDrop.getByRole('button', { name: 'Close' }).click();
    const saved = await eventually(
      async () => (await serviceDrops()).find((drop) => drop.url === PASTED),
      { what: 'the pasted link saved as a drop' },
    );
    assert.equal(saved.title, 'A pasted story');
    await page.locator(`[role="listitem"][data-drop-id="${saved.id}"]`).waitFor();
  });

  test('dragging from outside covers the window, a dropped link opens a page, and pasted text goes into it', async () => {
    const page = await demo.opener.open();
    const overlay = page.getByTestId('drop-overlay');
    // A drag that starts inside the window is its own.
    await send(page, 'dragstart', { strings: { 'text/plain': 'a row' } });
    await send(page, 'dragenter', { strings: { 'text/plain': 'a row' } });
    assert.equal(await overlay.count(), 0);
    await send(page, 'dragend', {});

    const outside = {
      files: ['notes.txt'],
      strings: { 'text/uri-list': `# from a browser\r\n${LINK}` },
    };
    await send(page, 'dragenter', outside);
    await overlay.getByText('Drop to save it').waitFor();
    await checkEachTheme(page, 'drop-overlay-en');
    await send(page, 'dragover', outside);
    await send(page, 'drop', outside);
    assert.equal(await overlay.count(), 0);
    const text = page.getByRole('textbox', { name: 'Note' });
    await eventually(async () => (await text.inputValue()) === LINK, {
      what: 'the dropped link on the page',
    });
    // With the page open, plain text pasted outside fields goes into it.
    await send(page, 'paste', { strings: { 'text/plain': 'from the clipboard' } });
    assert.equal(await text.inputValue(), `${LINK}\nfrom the clipboard`);
    await eventually(() => text.evaluate((element) => element === document.activeElement), {
      what: 'the focus in the new drop’s text',
    });
    await pageOf(page, 'New drop').getByRole('button', { name: 'Close' }).click();

    // The overlay in Korean, in both themes; dropped, it opens a page as before.
    await showLanguage(page, 'ko');
    await page.locator('[role="listitem"][data-drop-id]').first().waitFor();
    await send(page, 'dragenter', outside);
    await overlay.waitFor();
    await checkEachTheme(page, 'drop-overlay-ko');
    await send(page, 'drop', outside);
    assert.equal(await overlay.count(), 0);
    await showLanguage(page, 'en');
  });

  test('an address naming a share opens it once; after that the share has expired', async () => {
    const made = await demo.service.request('POST', '/__test/shares', {
      body: {
        email: demo.account.user.email,
        url: 'https://shared.example/item',
        text: 'from my phone',
      },
    });
    const { id } = await made.json();
    const page = await demo.opener.open({ path: `/?newDrop=${id}` });
    const text = page.getByRole('textbox', { name: 'Note' });
    await eventually(
      async () =>
        (await text.count()) === 1 &&
        (await text.inputValue()) === 'from my phone\n\nhttps://shared.example/item',
      {
        what: 'the shared item on a new page',
      },
    );
    assert.ok(!(await page.evaluate(() => location.search.includes('newDrop'))));
    await pageOf(page, 'New drop').getByRole('button', { name: 'Close' }).click();

    const again = await demo.opener.open({ path: `/?newDrop=${id}` });
    await again
      .locator('[data-sonner-toast]', { hasText: 'That share has expired. Share it again.' })
      .waitFor();
  });
});
