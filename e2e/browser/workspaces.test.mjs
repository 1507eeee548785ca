import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { launchBrowser, screenshot } from "../lib/browser.mjs";
import { startHarness } from "../lib/harness.mjs";
import { startService } from "../lib/service.mjs";
import { eventually, storeAccounts } from "../lib/signedIn.mjs";

/** Notes every record the page writes to its indexed database, from the first one on. */
function recordCacheWrites() {
  window.__cacheWrites = [];
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    window.__cacheWrites.push([String(key), JSON.stringify(value)]);
    return put.call(this, value, key);
  };
}

/** Notes the ids of the drops the library holds, at each change of its store from now on. */
function recordStore() {
  const element = document.querySelector(".library");
  const fiberKey = Object.keys(element).find((name) =>
    name.startsWith("__reactFiber$"),
  );
  for (let fiber = element[fiberKey]; fiber; fiber = fiber.return) {
    const library = fiber.memoizedProps?.library;
    if (library?.store) {
      window.__storeIds = [[...library.store.getState().byId.keys()]];
      library.store.subscribe((state) =>
        window.__storeIds.push([...state.byId.keys()]),
      );
      window.__samePage = true;
      return;
    }
  }
  throw new Error("no library on the page");
}

describe("a workspace switched behind the window's back", () => {
  let service;
  let browser;
  let harness;
  let ann;
  let personal;
  let team;

  before(async () => {
    service = await startService();
    browser = await launchBrowser();
    const seeded = await service.request("POST", "/__test/seed", {
      body: {
        users: [{ email: "ann@example.com", name: "Ann", signIn: true }],
        workspaces: [
          {
            personalOf: "ann@example.com",
            active: true,
            drops: [{ title: "Personal alpha", url: "https://example.com/p" }],
          },
          {
            name: "Team",
            owner: "ann@example.com",
            drops: [{ title: "Team beta", url: "https://example.com/t" }],
          },
        ],
      },
    });
    assert.equal(seeded.status, 200);
    const answer = await seeded.json();
    ann = answer.users[0];
    [personal, team] = answer.workspaces;
    harness = await startHarness({
      apiUrl: service.origin,
      webUrl: service.origin,
    });
    await storeAccounts(harness, [
      {
        user: { id: ann.id, email: ann.email, name: "Ann", image: null },
        token: ann.token,
      },
    ]);
  });
  after(async () => {
    await browser?.close();
    await harness?.stop();
    await service?.remove();
  });

  const activate = async (workspaceId) => {
    const answer = await service.request(
      "PUT",
      "/api/tessel/workspaces/active",
      {
        token: ann.token,
        body: { workspaceId },
      },
    );
    assert.equal(answer.status, 200);
  };

  /** Fails when a store state or a cached drop list mixes the workspaces' drops. */
  async function assertKeptApart(page) {
    const ids = {
      [personal.id]: new Set(personal.dropIds),
      [team.id]: new Set(team.dropIds),
    };
    const states = await page.evaluate(() => window.__storeIds);
    for (const state of states) {
      const mine = Object.values(ids).filter((set) =>
        state.some((id) => set.has(id)),
      );
      assert.ok(
        mine.length <= 1,
        `the store held both workspaces' drops: ${state}`,
      );
    }
    const writes = await page.evaluate(() => window.__cacheWrites);
    for (const [key, value] of writes) {
      const [, workspace, name] = key.split(":");
      if (name !== "drops" || !(workspace in ids)) continue;
      for (const [other, set] of Object.entries(ids)) {
        if (other === workspace) continue;
        for (const id of set) {
          assert.ok(
            !value.includes(id),
            `${key} was written with ${other}'s drop ${id}`,
          );
        }
      }
    }
  }

  test("the window follows it in place, and no workspace's drop is kept as another's", async () => {
    const page = await browser.newPage();
    await page.clock.install();
    await page.addInitScript(recordCacheWrites);
    await page.goto(harness.origin + "/");
    await page.getByText("Personal alpha").waitFor();
    // Past the refresh that follows the first load.
    await page.clock.runFor(1_000);
    await page.evaluate(recordStore);

    // Switched on another device; a drop of the team changes there too.
    await activate(team.id);
    const renamed = await service.request(
      "PATCH",
      `/api/tessel/drops/${team.dropIds[0]}`,
      { token: ann.token, body: { title: "Team beta, renamed" } },
    );
    assert.equal(renamed.status, 200);
    await page.clock.runFor(10_000);
    await page.getByText("Team beta, renamed").waitFor({ timeout: 5_000 });
    await assertKeptApart(page);
    await page.getByText("Switched to Team").waitFor({ timeout: 5_000 });
    assert.equal(await page.getByText("Personal alpha").count(), 0);
    await screenshot(page, "workspace-followed");

    // Only the refusal tells this time: the status cannot be read.
    const faults = await service.request("POST", "/__test/faults", {
      body: {
        faults: [
          {
            route: "^/api/tessel/status$",
            status: 500,
            error: "internal",
            count: 1000,
          },
        ],
      },
    });
    assert.ok(faults.ok);
    await activate(personal.id);
    await page.clock.runFor(10_000);
    await page.getByText("Personal alpha").waitFor({ timeout: 5_000 });
    assert.equal(await page.getByText("Team beta, renamed").count(), 0);
    await service.request("POST", "/__test/faults", { body: { faults: [] } });

    await eventually(
      async () =>
        (await page.evaluate(() => window.__cacheWrites)).some(([key]) =>
          key.startsWith(`${ann.id}:${team.id}:drops`),
        ),
      { what: "the team's drops in the cache" },
    );
    await assertKeptApart(page);
    assert.equal(await page.evaluate(() => window.__samePage), true);
    await page.close();
  });
});
