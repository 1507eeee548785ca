import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { AccountOperations } from '../../core/accounts/accountOperations';
import { stripTrailingSlashes, type Fetch } from '../../core/api/authorisedFetch';
import { apiBases } from '../../core/api/bases';
import { createServiceClient } from '../../core/api/serviceClient';
import { desktopBridge } from '../../core/bridge/desktopBridge';
import type { AppInfo } from '../../core/bridge/hostTypes';
import type { LocalCache } from '../../core/cache/cache';
import { createCachingClient } from '../../core/cache/cachingClient';
import { TitleBar } from '../../core/chrome/TitleBar';
import { installValidationMessages } from '../../core/model/zod';
import type { RootUser } from '../../core/root/rootState';
import { library } from '../../library';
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
  signOut: () => void;
}

const openExternal = (url: string) => {
  desktopBridge.openExternal(url).catch(() => undefined);
};

/** Everything a signed-in user sees: the workspace, then the library. */
export function SignedInShell({ info, user, fetch, cache }: SignedInShellProps) {
  const { t } = useTranslation();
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
  const { step, retry } = useWorkspaceStep(client);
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
          client={client}
          userId={user.id}
          workspaces={step.workspaces}
          activeId={step.activeId}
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
    </div>
  );
}
