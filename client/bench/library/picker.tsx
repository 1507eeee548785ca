import { createRoot, type Root } from 'react-dom/client';
import { LocalisationProvider } from '../../core/i18n/LocalisationProvider';
import type { Project } from '../../core/model/library';
import { IconPicker } from '../../library/projecticon/IconPicker';
import { searchIcons } from '../../library/projecticon/iconSearch';
import { loadIconSet } from '../../library/projecticon/iconSet';
import desktop from '../../assets/locales/en/desktop.json';
import tessel from '../../assets/locales/en/tessel.json';
import '../../assets/styles/index.css';

// The icon picker on a page of its own: how long it takes to show its first icons (the first
// time, with the set's chunk to fetch, and again), and how long the search of the whole set
// takes for each key typed.
const PROJECT: Project = { id: 'p', name: 'Bench', icon: null, color: 'blue', position: 0 };
const FIRST_ICONS = 120;
const QUERIES = ['rocket', 'arrow up', 'folder open', 'heart', 'music note', 'x'];

const host = document.getElementById('root') as HTMLElement;
host.className = 'root';
host.dataset.theme = 'notion';
const anchor = document.createElement('div');
anchor.id = 'anchor';
anchor.style.cssText = 'position:fixed;left:8px;top:80px;width:240px;height:28px';
document.body.append(anchor);

let root: Root | null = null;
const frame = () => new Promise<void>((done) => requestAnimationFrame(() => done()));

/** Opens the picker and answers the time (ms) until its first 120 icons are drawn and painted. */
async function open(): Promise<number> {
  root?.unmount();
  root = createRoot(host);
  const started = performance.now();
  root.render(
    <LocalisationProvider locale="en" resources={{ en: { desktop, tessel } }}>
      <IconPicker
        project={PROJECT}
        anchor="#anchor"
        onChange={() => undefined}
        onClose={() => undefined}
      />
    </LocalisationProvider>,
  );
  while (document.querySelectorAll('.icon-grid__item').length < FIRST_ICONS) await frame();
  // The frame that paints them.
  await frame();
  return performance.now() - started;
}

/** For each query typed a key at a time: the time (ms) of each keystroke's search. */
async function search(rounds: number): Promise<number[]> {
  const set = await loadIconSet();
  const times: number[] = [];
  for (let round = 0; round < rounds; round += 1) {
    for (const query of QUERIES) {
      for (let typed = 1; typed <= query.length; typed += 1) {
        const started = performance.now();
        searchIcons(set, query.slice(0, typed));
        times.push(performance.now() - started);
      }
    }
  }
  return times;
}

declare global {
  interface Window {
    __picker: {
      open(): void;
      search(rounds: number): void;
      result(): unknown;
    };
  }
}

let result: unknown = null;
const answerWith = (work: Promise<unknown>) => {
  result = null;
  void work.then((value) => (result = value));
};
window.__picker = {
  open: () => answerWith(open()),
  search: (rounds) => answerWith(search(rounds)),
  result: () => result,
};
