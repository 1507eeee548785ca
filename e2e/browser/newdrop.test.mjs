import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { demoLibrary } from '../lib/library.mjs';
import { checkEachTheme, showLanguage } from '../lib/looks.mjs';
import { eventually } from '../lib/signedIn.mjs';

const LINK = 'https://news.example/story';

/** Capturing a new drop on its page, in Debian's Chromium against the stand-in. */
describe('the new-drop page', () => {
  let demo;
  before(async () => {
    demo = await demoLibrary('newdrop', async (service) => {
      const scripted = await service.request('POST', '/__test/previews', {
        body: {
          previews: [{ url: LINK, title: 'A story', author: { name: 'Ann' } }],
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
});
