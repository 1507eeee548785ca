import { useEffect, useMemo, useState, type ReactNode } from 'react';
import type { ServiceClient } from '../core/api/serviceClient';
import { useMenuHandlers } from '../core/chrome/menu/MenuCommandsProvider';
import type { Drop } from '../core/model/drop';
import type { Workspace } from '../core/model/workspace';
import type { WriteBookkeeping } from '../core/sync/writeBookkeeping';
import { useTheme } from '../core/theme/ThemeProvider';
import { openOriginal } from './actions/openOriginal';
import type { Changes } from './changes/createChanges';
import { NoticeArea } from './changes/NoticeArea';
import { PurgeDialog, type PurgeRequest } from './changes/PurgeDialog';
import { TrashNote } from './changes/TrashNote';
import { createMarkReviewed } from './actions/markReviewed';
import { useAddressSync } from './address/useAddressSync';
import { FilterBar } from './filters/FilterBar';
import { QuickChips } from './filters/QuickChips';
import { useFilterClock } from './filters/useFilterClock';
import { ViewHeader, type HeaderRenames } from './header/ViewHeader';
import { useLibraryKeyboard, type KeyHandlers } from './keyboard/useLibraryKeyboard';
import type { EmptyHandlers } from './layouts/EmptyStateView';
import { ListArea } from './layouts/ListArea';
import { LibraryProvider, useLibraryState } from './LibraryContext';
import { dropActionsOf, type ShellActions } from './dropmenu/changeActions';
import { DropActionsProvider } from './dropmenu/dropActions';
import { SelectionBar } from './dropmenu/SelectionBar';
import { NewDropPage, type NewDropClient } from './newdrop/NewDropPage';
import { DropOverlay } from './newdrop/DropOverlay';
import { useAiNotice } from './newdrop/useAiNotice';
import { useCaptureGestures } from './newdrop/useCaptureGestures';
import { useNewDropOpening } from './newdrop/useNewDropOpening';
import { useSharedDrop, type ShareClient } from './newdrop/useSharedDrop';
import { PaletteHost } from './palette/PaletteHost';
import { PickerDialog, type Picking } from './pickers/PickerDialog';
import type { PickerKind } from './pickers/pickerOptions';
import type { PaletteCommands } from './palette/SearchPalette';
import { readSidebarWidth } from './prefs/sidebarConfig';
import { useListInside } from './searchbox/useListInside';
import { useRememberOpened } from './searchbox/useRememberOpened';
import { Sidebar } from './sidebar/Sidebar';
import type { Library } from './store/createLibrary';
import { changesOf, library as clientLibrary } from './store/libraryInstance';
import { TagDialogs } from './tags/TagDialogs';
import type { TagDialog } from './tags/tagDialog';
import { TagsPage, type TagHandlers } from './tags/TagsPage';
import { viewParts } from './derive/viewKey';

/** What later parts plug in: write commands, pickers, dialogs. Missing ones are not offered. */
export type LibraryCommands = Partial<
  Omit<KeyHandlers, 'toggleSidebar' | 'toggleTheme' | 'switchWorkspace' | 'openOriginal'>
> &
  EmptyHandlers &
  PaletteCommands & {
    newDrop?(): void;
    newProject?(): void;
  };

const NO_SHELL_ACTIONS: ShellActions = {};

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
  /** The changes of `library`, when made elsewhere. */
  changes?: Changes;
  commands?: LibraryCommands;
  /** Uploads are offered (empty states). */
  uploads?: boolean;
  /** What the shell adds to the drop menu and pickers: asking the assistant. */
  shellActions?: ShellActions;
  /** The service calls of new drops; without them, New drop is not offered. */
  capture?: NewDropClient;
  /** Takes the items other applications share. */
  shares?: ShareClient;
}

interface MainProps {
  commands: LibraryCommands;
  renames: HeaderRenames;
  tagHandlers: TagHandlers;
  uploads: boolean;
  onEmptyTrash(count: number): void;
}

function LibraryMain({ commands, renames, tagHandlers, uploads, onEmptyTrash }: MainProps) {
  const view = useLibraryState((state) => state.view);
  const family = viewParts(view).family;
  if (family === 'tags') {
    return (
      <main className="library__main">
        <ViewHeader />
        <TagsPage handlers={tagHandlers} />
      </main>
    );
  }
  return (
    <main className="library__main">
      <ViewHeader renames={renames} />
      <div className="library__toolbar">
        <FilterBar />
      </div>
      {family !== 'tag' && family !== 'trash' && <QuickChips />}
      {family === 'trash' && <TrashNote onEmpty={onEmptyTrash} />}
      <SelectionBar />
      <ListArea empty={commands} uploads={uploads} />
    </main>
  );
}

/** The library screen: sidebar, view header, filters and the list, with the library's keys. */
export function LibraryShell(props: LibraryShellProps) {
  const { workspaceId, workspaces = [], switchWorkspace, client, writes } = props;
  const library = props.library ?? clientLibrary;
  const changes = props.changes ?? changesOf(library);
  const { capture } = props;
  const newDrop = useNewDropOpening();
  const commands: LibraryCommands = {
    ...props.commands,
    ...(capture ? { newDrop: newDrop.openEmpty } : {}),
  };
  const dragOver = useCaptureGestures({
    open: (seed) => {
      if (capture) newDrop.openSeeded(seed);
    },
    openPage: () => newDrop.pageRef.current,
  });
  useSharedDrop(capture ? props.shares : undefined, newDrop.openSeeded, changes.notify);
  const watchNewDrop = useAiNotice(library, changes.notify);
  const newDropChanges = useMemo(
    () => ({
      ...changes,
      draftChanged(drop: Drop) {
        changes.draftChanged(drop);
        watchNewDrop(drop);
      },
    }),
    [changes, watchNewDrop],
  );
  const [purge, setPurge] = useState<PurgeRequest | null>(null);
  const theme = useTheme();
  // `reopened`: the sidebar has been closed before, so its opening is the person's doing.
  const [sidebar, setSidebar] = useState({ open: true, reopened: false });
  const sidebarOpen = sidebar.open;
  const [sidebarWidth, setSidebarWidth] = useState(readSidebarWidth);
  const toggleSidebar = () => setSidebar(({ open }) => ({ open: !open, reopened: true }));
  const shellActions = props.shellActions ?? NO_SHELL_ACTIONS;
  const actions = useMemo(
    () => dropActionsOf(changes, shellActions, (ids) => setPurge({ kind: 'purge', ids })),
    [changes, shellActions],
  );
  const [picking, setPicking] = useState<Picking | null>(null);
  const [tagDialog, setTagDialog] = useState<TagDialog | null>(null);
  const tagHandlers = useMemo<TagHandlers>(
    () => ({
      rename: (tag) => setTagDialog({ kind: 'rename', tag }),
      merge: (tag) => setTagDialog({ kind: 'merge', tag }),
      delete: (tag) => setTagDialog({ kind: 'delete', tag }),
    }),
    [],
  );
  const renames = useMemo<HeaderRenames>(() => ({ changes, onTagDialog: setTagDialog }), [changes]);
  // M, C and T open a picker for the targets; the Trash's drops take none.
  const picker = (kind: PickerKind) => (ids: string[]) => {
    if (library.store.getState().view !== 'trash') setPicking({ kind, ids });
  };

  useEffect(() => {
    library.configure({
      markReviewed: createMarkReviewed(library, client, writes),
      dropNotFound: () => changes.notify({ type: 'dropNotFound' }),
    });
  }, [library, changes, client, writes]);
  useAddressSync(library);
  useListInside(library);
  useRememberOpened(library);
  useFilterClock(library);
  const undo = () => void changes.undo();
  useMenuHandlers({ toggleSidebar, undo });
  useLibraryKeyboard(library, {
    favorite: (ids) => void changes.toggleFavorite(ids),
    pin: (ids) => void changes.togglePin(ids),
    archive: (ids) => void changes.toggleArchive(ids),
    delete(ids, inTrash) {
      if (inTrash) setPurge({ kind: 'purge', ids });
      else changes.deleteDrops(ids);
    },
    undo,
    ...commands,
    pickProject: commands.pickProject ?? picker('project'),
    pickCategory: commands.pickCategory ?? picker('category'),
    pickTags: commands.pickTags ?? picker('tag'),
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
              organise={changes}
            />
          )}
          <LibraryMain
            commands={commands}
            renames={renames}
            tagHandlers={tagHandlers}
            uploads={props.uploads ?? false}
            onEmptyTrash={(count) => setPurge({ kind: 'empty', count })}
          />
          {capture && newDrop.page && (
            <NewDropPage
              key={newDrop.page.nonce}
              seed={newDrop.page.seed}
              pageRef={newDrop.pageRef}
              client={capture}
              changes={newDropChanges}
              onClose={newDrop.closed}
              onOpenDrop={(id) => library.revealDrop(id, false)}
            />
          )}
        </div>
        {capture && <DropOverlay dragOver={dragOver} uploads={props.uploads ?? false} />}
        <PaletteHost commands={commands} />
        <NoticeArea notices={changes.notices} />
        <PurgeDialog
          request={purge}
          onCancel={() => setPurge(null)}
          onConfirm={(request) => {
            setPurge(null);
            if (request.kind === 'empty') void changes.emptyTrash();
            else void changes.purgeDrops(request.ids);
          }}
        />
        <PickerDialog picking={picking} onClose={() => setPicking(null)} />
        <TagDialogs dialog={tagDialog} onDialog={setTagDialog} changes={changes} />
      </DropActionsProvider>
    </LibraryProvider>
  );
}
