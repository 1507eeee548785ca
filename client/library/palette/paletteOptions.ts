import type { Drop } from '../../core/model/drop';
import type { DropFind, JumpTarget, RecentDay } from './paletteEntries';

export type PaletteTab = 'all' | 'drops' | 'actions';
export type PaletteAction = 'newProject' | 'importBookmarks' | 'askAi';

/** One choosable row of the palette. */
export type PaletteOption =
  | { key: string; kind: 'drop'; find: DropFind }
  | { key: string; kind: 'showAll' }
  | { key: string; kind: 'jump'; target: JumpTarget }
  | { key: string; kind: 'recentSearch'; text: string }
  | { key: string; kind: 'forgetSearch'; text: string }
  | { key: string; kind: 'action'; action: PaletteAction; enabled: boolean };

export type PaletteGroupName =
  'drops' | 'jump' | 'recentSearches' | RecentDay | 'recentlySaved' | 'actions';

export interface PaletteGroup {
  name: PaletteGroupName;
  options: PaletteOption[];
}

export interface PaletteView {
  groups: PaletteGroup[];
  message: 'noMatch' | 'looking' | null;
  /** The row highlighted until the user moves: the best local find, else the first inside find. */
  preferred: string | null;
}

export interface PaletteInput {
  tab: PaletteTab;
  /** A query is typed or a chip is set. */
  searching: boolean;
  finds: readonly DropFind[];
  insidePending: boolean;
  jumps: readonly JumpTarget[];
  recentSearches: readonly string[];
  recentDrops: readonly { day: RecentDay; drops: Drop[] }[];
  recentlySaved: readonly Drop[];
  /** Which actions can run now (their screens exist). */
  actions: Record<PaletteAction, boolean>;
}

const dropOption = (find: DropFind): PaletteOption => ({
  key: `drop:${find.drop.id}`,
  kind: 'drop',
  find,
});

const plainFind = (drop: Drop): DropFind => ({ drop, hit: null, inside: false });

function jumpKey(target: JumpTarget): string {
  switch (target.kind) {
    case 'project':
      return `jump:project:${target.project.id}`;
    case 'category':
      return `jump:category:${target.category.slug}`;
    case 'platform':
      return `jump:platform:${target.platform}`;
    case 'tag':
      return `jump:tag:${target.tag}`;
  }
}

function actionGroup(input: PaletteInput, found: boolean): PaletteGroup {
  const order: PaletteAction[] = found
    ? ['newProject', 'importBookmarks', 'askAi']
    : ['askAi', 'newProject', 'importBookmarks'];
  return {
    name: 'actions',
    options: order.map((action) => ({
      key: `action:${action}`,
      kind: 'action',
      action,
      enabled: input.actions[action],
    })),
  };
}

function searchingGroups(input: PaletteInput): PaletteGroup[] {
  const groups: PaletteGroup[] = [];
  const found = input.finds.length > 0;
  if (input.tab !== 'actions' && found) {
    groups.push({
      name: 'drops',
      options: [...input.finds.map(dropOption), { key: 'show-all', kind: 'showAll' }],
    });
  }
  if (input.tab !== 'drops' && input.jumps.length > 0) {
    groups.push({
      name: 'jump',
      options: input.jumps.map((target) => ({ key: jumpKey(target), kind: 'jump', target })),
    });
  }
  if (input.tab !== 'drops') groups.push(actionGroup(input, found));
  return groups;
}

function restingGroups(input: PaletteInput): PaletteGroup[] {
  const groups: PaletteGroup[] = [];
  if (input.tab === 'all' && input.recentSearches.length > 0) {
    groups.push({
      name: 'recentSearches',
      options: input.recentSearches.flatMap((text): PaletteOption[] => [
        { key: `recent:${text}`, kind: 'recentSearch', text },
        { key: `forget:${text}`, kind: 'forgetSearch', text },
      ]),
    });
  }
  if (input.tab !== 'actions') {
    if (input.recentDrops.length > 0) {
      for (const { day, drops } of input.recentDrops) {
        groups.push({ name: day, options: drops.map((drop) => dropOption(plainFind(drop))) });
      }
    } else if (input.recentlySaved.length > 0) {
      groups.push({
        name: 'recentlySaved',
        options: input.recentlySaved.map((drop) => dropOption(plainFind(drop))),
      });
    }
  }
  if (input.tab !== 'drops') groups.push(actionGroup(input, true));
  return groups;
}

/** What the palette lists for what is typed and chosen, group by group. */
export function paletteView(input: PaletteInput): PaletteView {
  const groups = input.searching ? searchingGroups(input) : restingGroups(input);
  const options = groups.flatMap((group) => group.options);
  const firstDrop = input.searching
    ? (options.find((option) => option.kind === 'drop' && !option.find.inside) ??
      options.find((option) => option.kind === 'drop'))
    : undefined;
  const firstChoosable = options.find((option) => option.kind !== 'action' || option.enabled);
  const searchedDrops = input.searching && input.tab !== 'actions';
  return {
    groups,
    message:
      searchedDrops && input.finds.length === 0
        ? input.insidePending
          ? 'looking'
          : 'noMatch'
        : null,
    preferred: (firstDrop ?? firstChoosable)?.key ?? null,
  };
}

/** The rows in the order the arrow keys walk them; actions that cannot run are passed over. */
export function choosable(view: PaletteView): PaletteOption[] {
  return view.groups
    .flatMap((group) => group.options)
    .filter((option) => option.kind !== 'action' || option.enabled);
}
