import { useEffect, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from 'sonner';
import type { ServiceClient } from '../core/api/serviceClient';
import { useMenuHandlers } from '../core/chrome/menu/MenuCommandsProvider';
import type { Workspace } from '../core/model/workspace';
import type { WriteBookkeeping } from '../core/sync/writeBookkeeping';
import { useTheme } from '../core/theme/ThemeProvider';
import { openOriginal } from './actions/openOriginal';
import { createMarkReviewed } from './actions/markReviewed';
import { useAddressSync } from './address/useAddressSync';
import { FilterBar } from './filters/FilterBar';
import { QuickChips } from './filters/QuickChips';
import { useFilterClock } from './filters/useFilterClock';
import { ViewHeader } from './header/ViewHeader';
import { useLibraryKeyboard, type KeyHandlers } from './keyboard/useLibraryKeyboard';
import type { EmptyHandlers } from './layouts/EmptyStateView';
import { ListArea } from './layouts/ListArea';
import { LibraryProvider, useLibraryState } from './LibraryContext';
import { DropActionsProvider, type OfferedActions } from './dropmenu/dropActions';
import { SelectionBar } from './dropmenu/SelectionBar';
import { PaletteHost } from './palette/PaletteHost';
import { PickerDialog, type Picking } from './pickers/PickerDialog';
import type { PickerKind } from './pickers/pickerOptions';
import type { PaletteCommands } from './palette/SearchPalette';
import { readSidebarWidth } from './prefs/sidebarConfig';
import { useListInside } from './searchbox/useListInside';
import { useRememberOpened } from './searchbox/useRememberOpened';
import { Sidebar } from './sidebar/Sidebar';
import type { Library } from './store/createLibrary';
import { library as clientLibrary } from './store/libraryInstance';
import { TagsPage, type TagHandlers } from './tags/TagsPage';
import { viewParts } from './derive/viewKey';

/** What later parts plug in: write commands, pickers, dialogs. Missing ones are not offered. */
export type LibraryCommands = Partial<
  Omit<KeyHandlers, 'toggleSidebar' | 'toggleTheme' | 'switchWorkspace' | 'openOriginal'>
> &
  EmptyHandlers &
  TagHandlers &
  PaletteCommands & {
    newDrop?(): void;
    newProject?(): void;
  };

const NO_ACTIONS: OfferedActions = {};

export interface LibraryShellProps {
  library?: Library;
  userId: string;
  workspaceId: string;
  workspaces?: readonly Workspace[];
  switchWorkspace?(id: string): void;
  /** The title bar, told whether the sidebar is open. */
  titleBar(shell: { sidebarOpen: boolean }): ReactNode;
  /** What heads the open sidebar, before its own rows (the application menu). */
  sidebarTop?: ReactNode;
  /** For the quiet write that marks an opened drop read. */
  client: Pick<ServiceClient, 'updateDrop'>;
  writes: Pick<WriteBookkeeping, 'beginWrite' | 'endWrite'>;
  commands?: LibraryCommands;
  /** Uploads are offered (empty states). */
  uploads?: boolean;
  /** What the drop menu, pickers, selection bar and dragging do to drops. */
  dropActions?: OfferedActions;
}

function LibraryMain({ commands, uploads }: { commands: LibraryCommands; uploads: boolean }) {
  const view = useLibraryState((state) => state.view);
  const family = viewParts(view).family;
  if (family === 'tags') {
    return (
      <main className="library__main">
        <ViewHeader />
        <TagsPage handlers={commands} />
      </main>
    );
  }
  return (
    <main className="library__main">
      <ViewHeader />
      <div className="library__toolbar">
        <FilterBar />
      </div>
      {family !== 'tag' && family !== 'trash' && <QuickChips />}
      <SelectionBar />
      <ListArea empty={commands} uploads={uploads} />
    </main>
  );
}

/** The library screen: sidebar, view header, filters and the list, with the library's keys. */
export function LibraryShell(props: LibraryShellProps) {
  const { workspaceId, workspaces = [], switchWorkspace, client, writes } = props;
  const library = props.library ?? clientLibrary;
  const commands = props.commands ?? {};
  const { t } = useTranslation('tessel');
  const theme = useTheme();
  // `reopened`: the sidebar has been closed before, so its opening is the person's doing.
  const [sidebar, setSidebar] = useState({ open: true, reopened: false });
  const sidebarOpen = sidebar.open;
  const [sidebarWidth, setSidebarWidth] = useState(readSidebarWidth);
  const toggleSidebar = () => setSidebar(({ open }) => ({ open: !open, reopened: true }));
  const actions = props.dropActions ?? NO_ACTIONS;
  const [picking, setPicking] = useState<Picking | null>(null);
  // M, C and T open a picker for the targets; the Trash's drops take none.
  const picker = (kind: PickerKind, offered: unknown) =>
    offered === undefined
      ? undefined
      : (ids: string[]) => {
          if (library.store.getState().view !== 'trash') setPicking({ kind, ids });
        };

  useEffect(() => {
    library.configure({
      markReviewed: createMarkReviewed(library, client, writes),
      dropNotFound: () => toast(t('library.notices.dropNotHere')),
    });
  }, [library, client, writes, t]);
  useAddressSync(library);
  useListInside(library);
  useRememberOpened(library);
  useFilterClock(library);
  useMenuHandlers({ toggleSidebar });
  useLibraryKeyboard(library, {
    ...commands,
    pickProject: picker('project', actions.addToProject) ?? commands.pickProject,
    pickCategory: picker('category', actions.addToCategory) ?? commands.pickCategory,
    pickTags: picker('tag', actions.addTagTo) ?? commands.pickTags,
    toggleSidebar,
    toggleTheme: theme.toggle,
    switchWorkspace(index) {
      const target = workspaces[index];
      if (target && target.id !== workspaceId) switchWorkspace?.(target.id);
    },
    openOriginal(id) {
      const drop = library.store.getState().byId.get(id);
      if (drop) openOriginal(drop);
    },
  });

  return (
    <LibraryProvider value={library}>
      <DropActionsProvider value={actions}>
        {props.titleBar({ sidebarOpen })}
        <div className="library">
          {sidebarOpen && (
            <Sidebar
              userId={props.userId}
              workspaceId={workspaceId}
              top={props.sidebarTop}
              width={sidebarWidth}
              onWidth={setSidebarWidth}
              takeFocus={sidebar.reopened}
              onHide={() => setSidebar({ open: false, reopened: true })}
              onNewDrop={commands.newDrop}
              onNewProject={commands.newProject}
            />
          )}
          <LibraryMain commands={commands} uploads={props.uploads ?? false} />
        </div>
        <PaletteHost commands={commands} />
        <PickerDialog picking={picking} onClose={() => setPicking(null)} />
      </DropActionsProvider>
    </LibraryProvider>
  );
}
