import { afterEach, describe, expect, it } from 'vitest';
import { keepNoticeFocus } from './noticeFocus';

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function noticeArea() {
  document.body.innerHTML = `
    <button id="outside">outside</button>
    <ol data-sonner-toaster tabindex="-1">
      <li tabindex="0" id="first">Undone</li>
      <li tabindex="0" id="second">2 drops added <button>Undo</button></li>
    </ol>`;
  const get = (id: string) => document.getElementById(id) as HTMLElement;
  return { list: document.querySelector('ol') as HTMLElement, get };
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('the focus in the notice area', () => {
  it('goes to the list when the notice holding it goes away', async () => {
    const stop = keepNoticeFocus();
    const { list, get } = noticeArea();
    get('first').focus();
    get('second').focus();
    get('second').remove();
    await settle();
    expect(document.activeElement).toBe(list);
    stop();
  });

  it('is left alone when another notice goes, or the focus is outside', async () => {
    const stop = keepNoticeFocus();
    const { get } = noticeArea();
    get('second').focus();
    get('first').remove();
    await settle();
    expect(document.activeElement).toBe(get('second'));
    get('outside').focus();
    get('second').remove();
    await settle();
    expect(document.activeElement).toBe(get('outside'));
    stop();
  });
});
