import {
  MAX_IDS,
  position,
  projectColor,
  projectIcon,
  slug,
  tag,
  trimmed,
  uuidList,
} from './requestFields';
import { z } from './zod';

const categoryName = trimmed(1, 64);
const categoryDescription = trimmed(0, 300);
const projectName = trimmed(1, 80);

export const MAX_CATEGORIES = 50;

/** PUT /categories: the whole list of full records. */
export const categoriesSchema = z.strictObject({
  categories: z
    .array(
      z.strictObject({
        slug,
        name: categoryName,
        description: categoryDescription,
        position,
        autoArchive: z.boolean(),
      }),
    )
    .min(1)
    .max(MAX_CATEGORIES)
    .refine((list) => new Set(list.map((category) => category.slug)).size === list.length),
});

/** POST /categories */
export const newCategorySchema = z.strictObject({
  name: categoryName,
  description: categoryDescription.optional(),
  autoArchive: z.boolean().optional(),
});

/** POST /projects */
export const newProjectSchema = z.strictObject({
  name: projectName,
  icon: projectIcon.nullable().optional(),
  color: projectColor.nullable().optional(),
});

/** PATCH /projects/{id} */
export const projectPatchSchema = z.strictObject({
  name: projectName.optional(),
  icon: projectIcon.nullable().optional(),
  color: projectColor.nullable().optional(),
  position: position.optional(),
});

/** POST and DELETE /projects/{id}/drops */
export const projectDropsSchema = z.strictObject({ dropIds: uuidList(1, MAX_IDS) });

/** POST /tags/rename */
export const tagRenameSchema = z.strictObject({ from: tag, to: tag });

/** POST /tags/delete */
export const tagDeleteSchema = z.strictObject({ tag });

export type CategoryList = z.input<typeof categoriesSchema>;
export type NewCategory = z.input<typeof newCategorySchema>;
export type NewProject = z.input<typeof newProjectSchema>;
export type ProjectPatch = z.input<typeof projectPatchSchema>;
export type ProjectDrops = z.input<typeof projectDropsSchema>;
export type TagRename = z.input<typeof tagRenameSchema>;
export type TagDelete = z.input<typeof tagDeleteSchema>;
