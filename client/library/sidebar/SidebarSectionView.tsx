import { ChevronRight, Plus } from 'lucide-react';
import { useState, type DragEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useLibrary } from '../LibraryContext';
import { platformName } from '../labels/viewLabel';
import type { Rows } from '../prefs/sidebarConfig';
import type { DropTarget } from '../changes/dropTargets';
import { OPENER_ATTRIBUTE } from '../drag/dropTargets';
import { ItemIcon } from './ItemIcon';
import { movedBefore, movedOnePlace, type SectionItem, type SidebarSectionModel } from './sections';
import { NewItemField } from './NewItemField';
import { moveItem, type OrganiseChanges, type OrganisedItem, type RowDialog } from './organise';
import { ReorderRow, ReorderRows, type Insertion } from './ReorderRows';
import { RowMenu } from './RowMenu';
import { SectionMenu } from './SectionMenu';
import { SidebarRow, type RowDrag } from './SidebarRow';

const ITEM_TYPE = 'application/x-tessel-sidebar-item';

interface Props {
  model: SidebarSectionModel;
  rows: Rows;
  collapsed: boolean;
  onToggleCollapsed(): void;
  onHide(): void;
  onRows(rows: Rows): void;
  onCustomize(): void;
  /** Platforms and tags: the user's order of the section's items. */
  onReorder?(keys: string[]): void;
  onNewProject?(): void;
  /** Categories and projects: made, renamed, moved and deleted from here. */
  organise?: { changes: OrganiseChanges; onDialog(dialog: RowDialog): void };
}

const isOrganised = (item: SectionItem): item is OrganisedItem =>
  item.kind === 'category' || item.kind === 'project';

function itemLabel(item: SectionItem, t: ReturnType<typeof useTranslation>['t']): string {
  switch (item.kind) {
    case 'project':
      return item.project.name;
    case 'file':
      return item.fileKind === 'all'
        ? t('library.views.allFiles')
        : t(`library.fileKinds.${item.fileKind}`);
    case 'category':
      return item.category.name;
    case 'platform':
      return platformName(item.platform, t);
    case 'tag':
      return item.tag;
  }
}

/** What dropping drops on a row does to them: file them there. */
function targetOf(item: SectionItem): DropTarget | undefined {
  switch (item.kind) {
    case 'project':
      return { kind: 'project', projectId: item.project.id };
    case 'category':
      return { kind: 'category', slug: item.category.slug };
    case 'tag':
      return { kind: 'tag', tag: item.tag };
    default:
      return undefined;
  }
}

export function SidebarSectionView(props: Props) {
  const { model, rows, collapsed, onReorder } = props;
  const { t } = useTranslation('tessel');
  const library = useLibrary();
  const [expanded, setExpanded] = useState(false);
  const [adding, setAdding] = useState(false);
  const { organise } = props;
  const creates =
    organise && (model.section === 'projects' || model.section === 'categories')
      ? model.section
      : null;
  const newLabel = t(
    creates === 'categories' ? 'library.sidebar.newCategory' : 'library.sidebar.newProject',
  );

  async function create(text: string) {
    setAdding(false);
    if (!organise || !text.trim()) return;
    if (creates === 'projects') {
      const project = await organise.changes.createProject(text);
      if (project) library.openView(`project:${project.id}`);
    } else {
      const slug = await organise.changes.createCategory(text);
      if (slug) library.openView(`category:${slug}`);
    }
  }

  const rowMoves = (item: SectionItem) => {
    if (onReorder) {
      return (by: -1 | 1) => {
        const keys = model.items.map((entry) => entry.key);
        onReorder(movedOnePlace(keys, keys.indexOf(item.key), by));
      };
    }
    if (!organise || !isOrganised(item)) return undefined;
    return (by: -1 | 1) => moveItem(organise.changes, item, model.items.indexOf(item) + by);
  };
  const title = t(`library.sidebar.sections.${model.section}`);
  const overflow = model.items.length > model.limit;
  const shown =
    expanded && model.section !== 'tags' ? model.items : model.items.slice(0, model.limit);

  const dragFor = (item: SectionItem): RowDrag | undefined =>
    onReorder && {
      onDragStart(event: DragEvent<HTMLElement>) {
        event.dataTransfer.setData(ITEM_TYPE, `${model.section}\n${item.key}`);
        event.dataTransfer.effectAllowed = 'move';
      },
      onDragOver(event: DragEvent<HTMLElement>) {
        if (event.dataTransfer.types.includes(ITEM_TYPE)) event.preventDefault();
      },
      onDrop(event: DragEvent<HTMLElement>) {
        const [section, key] = event.dataTransfer.getData(ITEM_TYPE).split('\n');
        if (section !== model.section || !key) return;
        event.preventDefault();
        const keys = model.items.map((entry) => entry.key);
        onReorder(movedBefore(keys, key, item.key));
      },
    };

  const insertionAt = (boundary: number | null, at: number): Insertion =>
    boundary === at
      ? 'before'
      : boundary === shown.length && at === shown.length - 1
        ? 'after'
        : null;

  const rowOf = (item: SectionItem, insertion: Insertion = null) => {
    const row = (
      <SidebarRow
        key={item.key}
        view={item.view}
        icon={<ItemIcon item={item} />}
        label={itemLabel(item, t)}
        count={item.count}
        drag={dragFor(item)}
        target={targetOf(item)}
        onMove={rowMoves(item)}
      />
    );
    if (!organise || !isOrganised(item)) return row;
    const index = model.items.indexOf(item);
    return (
      <ReorderRow key={item.key} id={item.key} insertion={insertion}>
        {row}
        <RowMenu
          item={item}
          index={index}
          total={model.items.length}
          onAction={(action) => {
            if (action === 'moveUp' || action === 'moveDown') {
              moveItem(organise.changes, item, index + (action === 'moveUp' ? -1 : 1));
            } else {
              organise.onDialog({ action, item });
            }
          }}
        />
      </ReorderRow>
    );
  };

  return (
    <section className="sidebar-section" aria-label={title}>
      <div className="sidebar-section__head">
        <button
          type="button"
          className="sidebar-section__title"
          aria-expanded={!collapsed}
          onClick={props.onToggleCollapsed}
          {...(collapsed ? { [OPENER_ATTRIBUTE]: '' } : {})}
        >
          <span>{title}</span>
          <ChevronRight size={12} aria-hidden="true" className="sidebar-section__chevron" />
        </button>
        {creates && (
          <button
            type="button"
            className="sidebar-section__action"
            aria-label={newLabel}
            onClick={() => {
              if (collapsed) props.onToggleCollapsed();
              setAdding(true);
            }}
          >
            <Plus size={14} aria-hidden="true" />
          </button>
        )}
        <SectionMenu
          section={model.section}
          title={title}
          rows={rows}
          onHide={props.onHide}
          onRows={props.onRows}
          onCustomize={props.onCustomize}
        />
      </div>
      {!collapsed && (
        <div className="sidebar-section__rows">
          {organise && creates ? (
            <ReorderRows
              keys={shown.map((item) => item.key)}
              onMove={(key, index) => {
                const item = model.items.find((entry) => entry.key === key);
                if (item && isOrganised(item)) moveItem(organise.changes, item, index);
              }}
            >
              {(boundary) => shown.map((item, at) => rowOf(item, insertionAt(boundary, at)))}
            </ReorderRows>
          ) : (
            shown.map((item) => rowOf(item))
          )}
          {adding && (
            <NewItemField
              label={t(
                creates === 'categories'
                  ? 'library.organise.newCategoryName'
                  : 'library.organise.newProjectName',
              )}
              onDone={(text) => void create(text)}
              onCancel={() => setAdding(false)}
            />
          )}
          {model.section === 'projects' && model.items.length === 0 && !adding && (
            <button
              type="button"
              className="sidebar-row sidebar-row--quiet"
              disabled={!creates && !props.onNewProject}
              onClick={creates ? () => setAdding(true) : props.onNewProject}
            >
              <span className="sidebar-row__icon">
                <Plus size={16} aria-hidden="true" />
              </span>
              <span className="sidebar-row__label">{newLabel}</span>
            </button>
          )}
          {overflow && (
            <button
              type="button"
              className="sidebar-row sidebar-row--quiet"
              // A drag resting on it shows the rest of the section (the tags page is a view).
              {...(model.section !== 'tags' && !expanded ? { [OPENER_ATTRIBUTE]: '' } : {})}
              onClick={() =>
                model.section === 'tags' ? library.openView('tags') : setExpanded(!expanded)
              }
            >
              <span className="sidebar-row__icon" />
              <span className="sidebar-row__label">
                {expanded && model.section !== 'tags'
                  ? t('library.sidebar.showLess')
                  : t('library.sidebar.viewAll', { count: model.items.length })}
              </span>
            </button>
          )}
        </div>
      )}
    </section>
  );
}
