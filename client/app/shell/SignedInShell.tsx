import { useCallback, useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { Toaster, toast } from 'sonner';
import type { AccountOperations } from '../../core/accounts/accountOperations';
import { codeMessage } from '../../core/api/errorMessages';
import { stripTrailingSlashes, type Fetch } from '../../core/api/authorisedFetch';
import { apiBases } from '../../core/api/bases';
import { createExtrasClient } from '../../core/api/extrasClient';
import { createServiceClient } from '../../core/api/serviceClient';
import { desktopBridge } from '../../core/bridge/desktopBridge';
import type { AppInfo } from '../../core/bridge/hostTypes';
import type { LocalCache } from '../../core/cache/cache';
import { createCachingClient } from '../../core/cache/cachingClient';
import { useMenuHandlers } from '../../core/chrome/menu/MenuCommandsProvider';
import { TitleBar } from '../../core/chrome/TitleBar';
import { keepNoticeFocus } from '../../core/ui/noticeFocus';
import { installValidationMessages } from '../../core/model/zod';
import type { RootUser } from '../../core/root/rootState';
import { createLibrarySync } from '../../core/sync/librarySync';
import { useTheme } from '../../core/theme/ThemeProvider';
import { library, setInsideService, setSearchUser } from '../../library';
import { FailureScreen } from './FailureScreen';
import { SetupScreen } from './SetupScreen';
import { ShellLibrary } from './ShellLibrary';
import { createSlackConnector } from './slackConnector';
import { useWorkspaceStep } from './useWorkspaceStep';

export interface SignedInShellProps {
  info: AppInfo;
  user: RootUser;
  /** The authorised fetch: the account's bearer token, and the 401 path. */
  fetch: Fetch;
  cache: LocalCache;
  accounts: AccountOperations;
  /** Signs the current account out (the 401 path stays quiet while it does). */
  signOut: () => Promise<void>;
}

const openExternal = (url: string) => {
  desktopBridge.openExternal(url).catch(() => undefined);
};

/** Everything a signed-in user sees: the workspace, then the library. */
export function SignedInShell({ info, user, fetch, cache, signOut }: SignedInShellProps) {
  const { t } = useTranslation();
  const theme = useTheme();
  // Before anything below checks a record, so that its refusals read in the user's language.
  useMemo(() => installValidationMessages(t), [t]);
  const client = useMemo(
    () =>
      createCachingClient(
        createServiceClient(apiBases(info.apiUrl).service, fetch),
        cache,
        user.id,
      ),
    [info.apiUrl, fetch, cache, user.id],
  );
  const extras = useMemo(
    () => createExtrasClient(apiBases(info.apiUrl).extras, fetch),
    [info.apiUrl, fetch],
  );
  const reportWriteFailure = useCallback((code: string) => toast(codeMessage(code, t)), [t]);
  const sync = useMemo(
    () => createLibrarySync({ client, store: library.access, reportWriteFailure }),
    [client, reportWriteFailure],
  );
  useEffect(() => keepNoticeFocus(), []);
  // Recent searches and drops are the user's; the inside search asks with the user's client.
  useEffect(() => {
    setSearchUser(user.id);
    setInsideService(client);
    return () => {
      setSearchUser(null);
      setInsideService(null);
    };
  }, [user.id, client]);
  const { step, retry, follow } = useWorkspaceStep(client);
  const followWorkspace = useCallback(
    (reported: string) => {
      void follow(reported).then((workspace) => {
        if (workspace?.name) toast(t('team:switcher.switched', { workspace: workspace.name }));
      });
    },
    [follow, t],
  );

  // Polling stops first, so nothing asks the service with a token being signed out; when the
  // sign-out fails, the window stays as it was and says so.
  const logOut = useCallback(async () => {
    const resume = sync.holdPolling();
    try {
      await signOut();
    } catch {
      resume();
      toast(t('team:switcher.failed'));
    }
  }, [sync, signOut, t]);
  // The File menu's Log out works from the first signed-in moment, whatever the shell shows.
  useMenuHandlers({ signOut: () => void logOut() });

  const web = stripTrailingSlashes(info.webUrl);
  const connectSlack = useMemo(() => {
    const connect = createSlackConnector({ apiUrl: info.apiUrl, webUrl: web, fetch, openExternal });
    return () => void connect();
  }, [info.apiUrl, web, fetch]);
  const openSettings = useCallback(() => openExternal(`${web}/dashboard/settings`), [web]);

  return (
    <div className="root" data-theme="notion">
      {step.name === 'ready' ? (
        <ShellLibrary
          library={library}
          sync={sync}
          client={client}
          shares={extras}
          userId={user.id}
          workspaces={step.workspaces}
          activeId={step.activeId}
          onWorkspaceChanged={followWorkspace}
          connectSlack={connectSlack}
          openSettings={openSettings}
        />
      ) : (
        <>
          <TitleBar shell={{ sidebarOpen: false }} />
          {step.name === 'loading' && <main className="shell-message" aria-busy="true" />}
          {step.name === 'setup' && (
            <SetupScreen onOpenInBrowser={() => openExternal(`${web}/onboarding`)} onDone={retry} />
          )}
          {step.name === 'failed' && <FailureScreen onRetry={retry} />}
        </>
      )}
      <Toaster
        position="bottom-center"
        theme={theme.resolved}
        containerAriaLabel={t('tessel:library.notices.area')}
      />
    </div>
  );
}
