/** Which tag dialog is open, about which tag. */
export type TagDialog =
  | { kind: 'rename'; tag: string }
  | { kind: 'merge'; tag: string }
  | { kind: 'confirmMerge'; from: string; to: string }
  | { kind: 'delete'; tag: string };
