import {
  File,
  FileArchive,
  FileAudio,
  FileSpreadsheet,
  FileText,
  FileType,
  Image,
  Link2,
  MessageSquareText,
  Presentation,
  StickyNote,
  Video,
  type LucideIcon,
} from 'lucide-react';
import type { DropType, TypeFilterValue } from '../derive/dropType';

const ICONS: Record<DropType | 'files', LucideIcon> = {
  post: MessageSquareText,
  link: Link2,
  video: Video,
  image: Image,
  pdf: FileType,
  document: FileText,
  spreadsheet: FileSpreadsheet,
  slides: Presentation,
  audio: FileAudio,
  archive: FileArchive,
  text: FileText,
  file: File,
  note: StickyNote,
  files: File,
};

/** The glyph of a drop type, also used for file kinds (`other` shows as a plain file). */
export function TypeIcon({ type, size = 16 }: { type: TypeFilterValue | 'other'; size?: number }) {
  const Glyph = ICONS[type === 'other' ? 'file' : type];
  return <Glyph size={size} aria-hidden="true" strokeWidth={1.75} />;
}
