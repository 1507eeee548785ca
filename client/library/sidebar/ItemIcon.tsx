import { Folder, Hash, Shapes } from 'lucide-react';
import { isIconReference } from '../../core/model/projectRules';
import { PlatformIcon } from '../icons/PlatformIcon';
import { TypeIcon } from '../icons/TypeIcon';
import type { SectionItem } from './sections';

/** The glyph at the start of a section row. */
export function ItemIcon({ item }: { item: SectionItem }) {
  switch (item.kind) {
    case 'project': {
      const icon = item.project.icon;
      // Icon references draw from the icon sets, which load with the project tools.
      if (icon && !isIconReference(icon)) return <span className="sidebar-row__emoji">{icon}</span>;
      return <Folder size={16} strokeWidth={1.75} aria-hidden="true" />;
    }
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
