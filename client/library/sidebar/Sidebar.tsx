import { Archive, Layers, PanelLeftClose, Plus, Star, Trash2 } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { focusIsLost } from '../../core/ui/focus';
import { useDeferredCounts, useLibraryState } from '../LibraryContext';
import { writeSidebarWidth } from '../prefs/sidebarConfig';
import { sidebarSections } from './sections';
import { CustomizeSidebar } from './CustomizeSidebar';
import type { OrganiseChanges, RowDialog } from './organise';
import { OrganiseDialogs } from './OrganiseDialogs';
import { IconPicker } from '../projecticon/IconPicker';
import { ROW_ATTRIBUTE } from './ReorderRows';
import { SidebarResizer } from './SidebarResizer';
import { SidebarRow } from './SidebarRow';
import { SidebarSectionView } from './SidebarSectionView';
import { useSidebarConfig } from './useSidebarConfig';

interface Props {
  userId: string;
  workspaceId: string;
  top?: ReactNode;
  width: number;
  /** Opened by the person: the focus, gone with the button that opened it, comes here. */
  takeFocus: boolean;
  onWidth(width: number): void;
  onHide(): void;
  onNewDrop?(): void;
  onNewProject?(): void;
  /** Categories and projects are made and changed from their rows when given. */
  organise?: OrganiseChanges;
}

const ICON = { size: 16, strokeWidth: 1.75, 'aria-hidden': true } as const;

export function Sidebar({
  userId,
  workspaceId,
  top,
  width,
  takeFocus,
  onWidth,
  onHide,
  onNewDrop,
  onNewProject,
  organise,
}: Props) {
  const { t } = useTranslation('tessel');
  const counts = useDeferredCounts();
  const categories = useLibraryState((state) => state.categories);
  const projects = useLibraryState((state) => state.projects);
  const trashCount = useLibraryState((state) => state.trash?.length ?? 0);
  const [config, update] = useSidebarConfig(userId, workspaceId);
  const [customizing, setCustomizing] = useState(false);
  const [rowDialog, setRowDialog] = useState<RowDialog | null>(null);
  const sectionOrganise = useMemo(
    () => organise && { changes: organise, onDialog: setRowDialog },
    [organise],
  );
  const sections = sidebarSections(counts, { categories, projects }, config);
  const nav = useRef<HTMLElement>(null);
  const focusOnOpen = useRef(takeFocus);
  useEffect(() => {
    if (!focusOnOpen.current || !focusIsLost()) return;
    const current = nav.current?.querySelector<HTMLElement>('[aria-current="page"]');
    (current ?? nav.current?.querySelector<HTMLElement>('.sidebar-row:not(:disabled)'))?.focus();
  }, []);

  return (
    <nav ref={nav} className="sidebar" style={{ width }} aria-label={t('library.sidebar.label')}>
      <div className="sidebar__top">
        {top}
        <button
          type="button"
          className="sidebar-row sidebar-row--new"
          onClick={onNewDrop}
          disabled={!onNewDrop}
        >
          <span className="sidebar-row__icon">
            <Plus {...ICON} />
          </span>
          <span className="sidebar-row__label">{t('library.views.newDrop')}</span>
        </button>
        <button
          type="button"
          className="icon-button sidebar__hide"
          aria-label={t('library.sidebar.hide')}
          onClick={onHide}
        >
          <PanelLeftClose size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="sidebar__scroll">
        <div className="sidebar__views">
          <SidebarRow
            view="all"
            icon={<Layers {...ICON} />}
            label={t('library.views.all')}
            count={counts.all}
          />
          <SidebarRow
            view="favorites"
            icon={<Star {...ICON} />}
            label={t('library.views.favorites')}
            count={counts.favorites}
            target={{ kind: 'favorites' }}
          />
        </div>
        {sections.map((model) => (
          <SidebarSectionView
            key={model.section}
            model={model}
            rows={config.rows[model.section]}
            collapsed={config.collapsed.includes(model.section)}
            onToggleCollapsed={() =>
              update((c) => ({
                ...c,
                collapsed: c.collapsed.includes(model.section)
                  ? c.collapsed.filter((s) => s !== model.section)
                  : [...c.collapsed, model.section],
              }))
            }
            onHide={() => update((c) => ({ ...c, hidden: [...c.hidden, model.section] }))}
            onRows={(rows) => update((c) => ({ ...c, rows: { ...c.rows, [model.section]: rows } }))}
            onCustomize={() => setCustomizing(true)}
            onReorder={
              model.section === 'platforms' || model.section === 'tags'
                ? (keys) =>
                    update((c) => ({ ...c, itemOrder: { ...c.itemOrder, [model.section]: keys } }))
                : undefined
            }
            onNewProject={onNewProject}
            organise={sectionOrganise}
          />
        ))}
      </div>
      <div className="sidebar__foot">
        {!config.hiddenViews.includes('archive') && (
          <SidebarRow
            view="archive"
            icon={<Archive {...ICON} />}
            label={t('library.views.archive')}
            count={counts.archive}
            target={{ kind: 'archive' }}
          />
        )}
        {!config.hiddenViews.includes('trash') && (
          <SidebarRow
            view="trash"
            icon={<Trash2 {...ICON} />}
            label={t('library.views.trash')}
            count={trashCount}
            target={{ kind: 'trash' }}
          />
        )}
      </div>
      <SidebarResizer width={width} onResize={onWidth} onCommit={writeSidebarWidth} />
      {organise && rowDialog?.action === 'changeIcon' && rowDialog.item.kind === 'project' && (
        <IconPicker
          project={projects.find((project) => project.id === rowDialog.item.key)}
          anchor={`[${ROW_ATTRIBUTE}="${CSS.escape(rowDialog.item.key)}"]`}
          onChange={(fields) => void organise.updateProject(rowDialog.item.key, fields)}
          onClose={() => setRowDialog(null)}
        />
      )}
      {organise && (
        <OrganiseDialogs dialog={rowDialog} changes={organise} onClose={() => setRowDialog(null)} />
      )}
      <CustomizeSidebar
        open={customizing}
        onOpenChange={setCustomizing}
        config={config}
        onChange={update}
      />
    </nav>
  );
}
