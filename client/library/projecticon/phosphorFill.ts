import { icons } from '@phosphor-icons/core';
import type { IconSet } from './iconSet';

const FILES = import.meta.glob<string>(
  '../../node_modules/@phosphor-icons/core/assets/fill/*.svg',
  {
    query: '?raw',
    import: 'default',
    eager: true,
  },
);
const FILE_NAME = /\/([a-z0-9-]+)-fill\.svg$/;

/** The drawing inside the file's `<svg>` element. */
const inside = (svg: string) => svg.slice(svg.indexOf('>') + 1, svg.lastIndexOf('</svg>'));

export function phosphorFill(): IconSet {
  const bodies = new Map<string, string>();
  for (const [path, svg] of Object.entries(FILES)) {
    const name = FILE_NAME.exec(path)?.[1];
    if (name) bodies.set(name, inside(svg));
  }
  const listed = icons.filter((icon) => bodies.has(icon.name));
  return {
    names: listed.map((icon) => icon.name),
    words: listed.map((icon) =>
      [icon.name, ...icon.tags.filter((tag) => !tag.startsWith('*'))].join(' ').toLowerCase(),
    ),
    body: (name) => bodies.get(name),
  };
}
