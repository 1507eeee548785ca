import assert from 'node:assert/strict';

/** Waits until `check` answers something truthy, and answers it. */
export async function eventually(check, { timeoutMs = 10000, what = 'the condition' } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) assert.fail(`${what} did not come true in time`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** Signs in on the page's sign-in screen with a code read from the service's test mailbox. */
export async function signInWithCode(page, service, email) {
  await page.getByLabel('Email').fill(email);
  await page.getByRole('button', { name: 'Continue with email' }).click();
  await page.getByRole('heading', { name: 'Check your email' }).waitFor();
  const code = await service.mailboxCode(email);
  // Typed as a person would, into the first slot; the sixth digit sends it.
  await page.getByLabel('Digit 1').pressSequentially(code, { delay: 20 });
}

/**
 * Runs `work(props, argument)` in the page with the props the root hands the signed-in shell,
 * read from React's own bookkeeping on the shell's element: the window's user, the account
 * operations and the authorised fetch, for what no screen offers yet.
 */
export async function withShellProps(page, work, argument) {
  await page.locator('.root[data-theme="notion"]').first().waitFor();
  return page.evaluate(
    ([source, arg]) => {
      const element = document.querySelector('.root[data-theme="notion"]');
      const key = Object.keys(element).find((name) => name.startsWith('__reactFiber$'));
      for (let fiber = element[key]; fiber; fiber = fiber.return) {
        const props = fiber.memoizedProps;
        if (props && props.accounts && props.user) {
          return new Function(`return ${source}`)()(props, arg);
        }
      }
      throw new Error('no signed-in shell on the page');
    },
    [work.toString(), argument],
  );
}

/** The e-mail of the window's signed-in user. */
export const shellEmail = (page) => withShellProps(page, (props) => props.user.email);

/**
 * Everything the page keeps in the browser: local and session storage, every IndexedDB record
 * and every cookie, as one text to search.
 */
export async function pageStorage(page) {
  const inPage = await page.evaluate(async () => {
    const read = (request) =>
      new Promise((resolve, reject) => {
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    const dump = { local: { ...localStorage }, session: { ...sessionStorage }, indexedDB: {} };
    for (const { name, version } of await indexedDB.databases()) {
      const db = await read(indexedDB.open(name, version));
      for (const storeName of db.objectStoreNames) {
        const store = db.transaction(storeName).objectStore(storeName);
        const [keys, values] = await Promise.all([read(store.getAllKeys()), read(store.getAll())]);
        dump.indexedDB[`${name}/${storeName}`] = { keys, values };
      }
      db.close();
    }
    return dump;
  });
  const cookies = await page.context().cookies();
  return JSON.stringify({ ...inPage, cookies });
}

/** Fails when any of the tokens shows up anywhere in the page's storage. */
export async function assertNoTokenStored(page, tokens) {
  const stored = await pageStorage(page);
  for (const token of tokens.filter(Boolean)) {
    assert.ok(!stored.includes(token), `a token was found in the page's storage: ${stored}`);
  }
  return stored;
}

/** Every token the host's vault holds: the session's and each indexed account's. */
export async function vaultTokens(harness) {
  const session = (await harness.invoke('session_get')).ok;
  const index = (await harness.invoke('accounts_index_get')).ok ?? [];
  const tokens = await Promise.all(
    index.map(async ({ userId }) => (await harness.invoke('account_token_get', { userId })).ok),
  );
  return { session, index, tokens: [session, ...tokens].filter(Boolean) };
}

/** Puts signed-in accounts straight into the host's vault, the first one as the session. */
export async function storeAccounts(harness, accounts) {
  const invoke = async (command, args) => {
    const answer = await harness.invoke(command, args);
    if ('error' in answer) throw new Error(`${command}: ${answer.error}`);
  };
  for (const { user, token } of accounts) {
    await invoke('account_token_set', { userId: user.id, token });
  }
  await invoke('accounts_index_set', {
    accounts: accounts.map(({ user }) => ({
      userId: user.id,
      email: user.email,
      name: user.name ?? user.email,
      image: user.image ?? null,
    })),
  });
  await invoke('session_set', { token: accounts[0].token });
}
