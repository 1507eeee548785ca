/** Which tag dialog is open, about which tag. */
export type TagDialog =
  | { kind: 'rename'; tag: string }
  | { kind: 'merge'; tag: string }
  | { kind: 'confirmMerge'; from: string; to: string }
  | { kind: 'delete'; tag: string };

/**
 * What a typed new name for a tag asks for: nothing (empty or unchanged), a plain rename, or
 * the merge confirmation when another tag of that name is carried.
 */
export function renameStep(
  from: string,
  to: string,
  carried: (tag: string) => boolean,
):
  | Extract<TagDialog, { kind: 'confirmMerge' }>
  | { kind: 'retag'; from: string; to: string }
  | null {
  if (!to || to === from) return null;
  return carried(to) ? { kind: 'confirmMerge', from, to } : { kind: 'retag', from, to };
}
