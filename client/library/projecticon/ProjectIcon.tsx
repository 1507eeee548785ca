import { Folder } from 'lucide-react';
import type { CSSProperties } from 'react';
import type { Project } from '../../core/model/library';
import { loadedIconSet, loadIconSet } from './iconSet';
import { colorStyle } from './projectColor';
import { useLoaded } from './useLoaded';

const PHOSPHOR = 'ph:';

interface Props {
  project: Pick<Project, 'icon' | 'color'>;
  size?: number;
}

/** A project's icon in its colour: an emoji, a filled icon of the set, or the folder. */
export function ProjectIcon({ project, size = 16 }: Props) {
  const { icon } = project;
  const style = colorStyle(project.color);
  if (icon?.startsWith(PHOSPHOR)) {
    return <SetIcon name={icon.slice(PHOSPHOR.length)} size={size} style={style} />;
  }
  // Icons of the other set are not shipped: the folder stands in for them.
  if (icon && !icon.startsWith('lucide:')) {
    return (
      <span className="project-icon__emoji" aria-hidden="true">
        {icon}
      </span>
    );
  }
  return <Folder size={size} strokeWidth={1.75} aria-hidden="true" style={style} />;
}

interface SetIconProps {
  name: string;
  size: number;
  style?: CSSProperties | undefined;
}

/** One icon of the set, drawn once the set has loaded; the folder until then. */
export function SetIcon({ name, size, style }: SetIconProps) {
  const set = useLoaded(loadIconSet, loadedIconSet());
  const body = set?.body(name);
  if (!body) return <Folder size={size} strokeWidth={1.75} aria-hidden="true" style={style} />;
  return <IconDrawing body={body} size={size} style={style} />;
}

/** The drawing of an icon of the set, from the package's own file. */
export function IconDrawing({ body, size, style }: { body: string } & Omit<SetIconProps, 'name'>) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 256 256"
      fill="currentColor"
      aria-hidden="true"
      style={style}
      dangerouslySetInnerHTML={{ __html: body }}
    />
  );
}
