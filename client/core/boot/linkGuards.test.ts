import { beforeAll, describe, expect, it, vi } from 'vitest';
import { installLinkGuards } from './linkGuards';

const opened = vi.fn<(url: string) => void>();
beforeAll(() => installLinkGuards(opened));

function clickLink(href: string, { editable = false, ctrl = false } = {}) {
  opened.mockClear();
  const holder = document.createElement('div');
  if (editable) holder.setAttribute('contenteditable', 'true');
  const anchor = document.createElement('a');
  anchor.href = href;
  const inner = document.createElement('span');
  inner.textContent = 'link';
  anchor.append(inner);
  holder.append(anchor);
  document.body.append(holder);
  const event = new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey: ctrl });
  inner.dispatchEvent(event);
  holder.remove();
  return event.defaultPrevented;
}

describe('link guards', () => {
  it('window.open never makes a window and opens the resolved address outside', () => {
    opened.mockClear();
    expect(window.open('/help?x=1')).toBeNull();
    expect(window.open('https://example.org/a')).toBeNull();
    expect(window.open('')).toBeNull();
    expect(opened.mock.calls).toEqual([
      [new URL('/help?x=1', window.location.href).href],
      ['https://example.org/a'],
    ]);
  });

  it.each([
    { href: 'https://example.org/page', editable: false, ctrl: false, outside: true },
    { href: '/?view=all', editable: false, ctrl: false, outside: false },
    { href: 'https://example.org/page', editable: true, ctrl: false, outside: false },
    { href: 'https://example.org/page', editable: true, ctrl: true, outside: true },
    { href: 'mailto:someone@example.org', editable: false, ctrl: false, outside: true },
  ])('a click on $href (editable $editable, ctrl $ctrl) opens outside: $outside', (row) => {
    const prevented = clickLink(row.href, row);
    expect(prevented).toBe(row.outside);
    expect(opened).toHaveBeenCalledTimes(row.outside ? 1 : 0);
  });

  it('leaves clicks the page already handled alone', () => {
    opened.mockClear();
    const anchor = document.createElement('a');
    anchor.href = 'https://example.org/';
    anchor.addEventListener('click', (event) => event.preventDefault());
    document.body.append(anchor);
    anchor.click();
    anchor.remove();
    expect(opened).not.toHaveBeenCalled();
  });
});
