import type { Drop } from '../../core/model/drop';
import type { Category, Project } from '../../core/model/library';
import { normaliseTag, TAG_MAX_LENGTH } from '../../core/model/tags';
import { fold } from '../search';

export type PickerKind = 'project' | 'category' | 'tag';

/** Whether the targeted drops have an option: all of them, none, or some. */
export type CheckState = 'on' | 'off' | 'mixed';

export interface PickerOption {
  /** The project id, the category slug or the tag. */
  key: string;
  label: string;
  state: CheckState;
  project?: Project;
}

export interface PickerSource {
  projects: readonly Project[];
  categories: readonly Category[];
  /** Tags by use, most used first. */
  tagUses: readonly (readonly [string, number])[];
}

export const SHOWN_OPTIONS = 20;

/** The longest name the service takes for each kind. */
const NAME_MAX = { project: 80, category: 64, tag: TAG_MAX_LENGTH } as const;

function stateOf(have: number, of: number): CheckState {
  return have === 0 ? 'off' : have === of ? 'on' : 'mixed';
}

function keysOf(kind: PickerKind, drop: Drop): readonly string[] {
  return kind === 'project' ? drop.projectIds : kind === 'category' ? drop.categories : drop.tags;
}

/** How many of the drops carry each key. */
function tally(kind: PickerKind, drops: readonly Drop[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const drop of drops) {
    for (const key of new Set(keysOf(kind, drop))) counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return counts;
}

/**
 * Every option of a picker with its state over the targeted drops: projects and categories in
 * their order, tags by use with those the drops carry first (tags not counted yet included).
 */
export function pickerOptions(
  kind: PickerKind,
  source: PickerSource,
  drops: readonly Drop[],
): PickerOption[] {
  const counts = tally(kind, drops);
  const state = (key: string) => stateOf(counts.get(key) ?? 0, drops.length);
  if (kind === 'project') {
    return source.projects.map((project) => ({
      key: project.id,
      label: project.name,
      state: state(project.id),
      project,
    }));
  }
  if (kind === 'category') {
    return source.categories.map((category) => ({
      key: category.slug,
      label: category.name,
      state: state(category.slug),
    }));
  }
  const tags = source.tagUses.map(([tag]) => tag);
  const known = new Set(tags);
  for (const tag of counts.keys()) if (!known.has(tag)) tags.push(tag);
  const options = tags.map((tag) => ({ key: tag, label: tag, state: state(tag) }));
  const carried = options.filter((option) => option.state !== 'off');
  return [...carried, ...options.filter((option) => option.state === 'off')];
}

/** The options whose label contains the typed text, as search folds them; at most 20. */
export function filterOptions(options: readonly PickerOption[], text: string): PickerOption[] {
  const wanted = fold(text.trim());
  const kept = wanted ? options.filter((option) => fold(option.label).includes(wanted)) : options;
  return kept.slice(0, SHOWN_OPTIONS);
}

/** A tag as it would be made from typed text: normalised, blanks as hyphens. */
export function tagFromText(text: string): string {
  return normaliseTag(text).replace(/\s+/g, '-');
}

/**
 * The name that "Create" would make from the typed text, or null when it names an option
 * already (ignoring case), is blank, or is longer than the service takes.
 */
export function creatableName(
  kind: PickerKind,
  options: readonly PickerOption[],
  text: string,
): string | null {
  const name = kind === 'tag' ? tagFromText(text) : text.trim();
  if (!name || name.length > NAME_MAX[kind]) return null;
  const lower = name.toLowerCase();
  const typed = text.trim().toLowerCase();
  const taken = options.some((option) => {
    const label = option.label.toLowerCase();
    return label === lower || label === typed;
  });
  return taken ? null : name;
}

/** Picking an option that every drop has takes it off them all; any other pick adds it. */
export function pickEffect(option: Pick<PickerOption, 'state'>): 'add' | 'remove' {
  return option.state === 'on' ? 'remove' : 'add';
}
