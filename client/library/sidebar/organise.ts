import type { Changes } from '../changes/createChanges';
import type { SectionItem } from './sections';

/** The changes the sidebar makes to its categories and projects. */
export type OrganiseChanges = Pick<
  Changes,
  | 'createCategory'
  | 'renameCategory'
  | 'describeCategory'
  | 'moveCategory'
  | 'deleteCategory'
  | 'createProject'
  | 'updateProject'
  | 'moveProject'
  | 'deleteProject'
>;

/** A category or project row of the sidebar. */
export type OrganisedItem = Extract<SectionItem, { kind: 'category' | 'project' }>;

export type RowAction = 'rename' | 'changeIcon' | 'describe' | 'moveUp' | 'moveDown' | 'delete';

/** A dialog (or the icon picker) a row's menu opened. */
export interface RowDialog {
  action: 'rename' | 'changeIcon' | 'describe' | 'delete';
  item: OrganisedItem;
}

export const itemName = (item: OrganisedItem): string =>
  item.kind === 'project' ? item.project.name : item.category.name;

/** Moves a row one place up or down. */
export function moveItem(changes: OrganiseChanges, item: OrganisedItem, index: number): void {
  if (item.kind === 'project') void changes.moveProject(item.project.id, index);
  else void changes.moveCategory(item.category.slug, index);
}
