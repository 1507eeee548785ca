import { Hash, Shapes } from 'lucide-react';
import { ProjectIcon } from '../projecticon/ProjectIcon';
import { PlatformIcon } from '../icons/PlatformIcon';
import { TypeIcon } from '../icons/TypeIcon';
import type { SectionItem } from './sections';

/** The glyph at the start of a section row. */
export function ItemIcon({ item }: { item: SectionItem }) {
  switch (item.kind) {
    case 'project':
      return <ProjectIcon project={item.project} />;
    case 'file':
      return item.fileKind === 'all' ? (
        <Shapes size={16} strokeWidth={1.75} aria-hidden="true" />
      ) : (
        <TypeIcon type={item.fileKind === 'other' ? 'file' : item.fileKind} />
      );
    case 'category':
      return <span className="sidebar-row__dot" aria-hidden="true" />;
    case 'platform':
      return <PlatformIcon platform={item.platform} />;
    case 'tag':
      return <Hash size={15} strokeWidth={1.75} aria-hidden="true" />;
  }
}
