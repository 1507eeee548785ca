import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { launchBrowser, screenshot } from "../lib/browser.mjs";
import { checkEachTheme, LANGUAGES, showLanguage } from "../lib/looks.mjs";
import { startHarness } from "../lib/harness.mjs";
import { startService } from "../lib/service.mjs";
import { eventually, storeAccounts } from "../lib/signedIn.mjs";

/** The keys the page's cache holds, read from its indexed database. */
function cacheKeys(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const opening = indexedDB.open("tessel-cache");
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const db = opening.result;
          const keys = db.transaction("kv").objectStore("kv").getAllKeys();
          keys.onsuccess = () => {
            db.close();
            resolve(keys.result);
          };
          keys.onerror = () => reject(keys.error);
        };
      }),
  );
}

describe("the library from the cache and by polling", () => {
  let service;
  let browser;
  let ann;
  let workspace;
  const harnesses = [];

  before(async () => {
    service = await startService();
    browser = await launchBrowser();
    const seeded = await service.request("POST", "/__test/seed", {
      body: {
        users: [{ email: "ann@example.com", name: "Ann", signIn: true }],
        workspaces: [
          {
            personalOf: "ann@example.com",
            drops: [
              { title: "Alpha", url: "https://example.com/alpha" },
              { title: "Beta", url: "https://example.com/beta" },
            ],
          },
        ],
      },
    });
    assert.equal(seeded.status, 200);
    const answer = await seeded.json();
    ann = answer.users[0];
    workspace = answer.workspaces[0];
  });
  after(async () => {
    await browser?.close();
    for (const harness of harnesses) await harness.stop();
    await service?.remove();
  });

  /** A fresh app window (its own origin, so its own cache) signed in as Ann. */
  async function openSignedIn({ clock = false } = {}) {
    const harness = await startHarness({
      apiUrl: service.origin,
      webUrl: service.origin,
    });
    harnesses.push(harness);
    await storeAccounts(harness, [
      {
        user: { id: ann.id, email: ann.email, name: "Ann", image: null },
        token: ann.token,
      },
    ]);
    const page = await browser.newPage();
    if (clock) await page.clock.install();
    await page.goto(harness.origin + "/");
    return { harness, page };
  }

  test("with the service stopped and a filled cache, the drops show at once with no error", async () => {
    const { page } = await openSignedIn();
    await page.getByText("Alpha").waitFor();
    const drops = `${ann.id}:${workspace.id}:drops`;
    await eventually(async () => (await cacheKeys(page)).includes(drops), {
      what: "the drop list in the cache",
    });

    await service.stop();
    try {
      await page.reload();
      await page.getByText("Alpha").waitFor();
      await page.getByText("Beta").waitFor();
      assert.equal(await page.getByText("Couldn't load your drops").count(), 0);
      assert.equal(await page.getByRole("alert").count(), 0);
      await screenshot(page, "sync-offline-from-cache");
    } finally {
      await service.restart();
    }
  });

  test("with 100,000 cached drops and the service stopped, the first rows show and then the full count", async () => {
    const count = 100_000;
    const start = Date.UTC(2025, 0, 1);
    const drop = (at) => ({
      title: `Bulk ${at}`,
      url: `https://example.com/bulk/${at}`,
      savedAt: new Date(start - at * 60_000).toISOString(),
    });
    // In batches the service takes, all into Bo's personal workspace.
    let bo;
    for (let from = 0; from < count; from += 10_000) {
      const seeded = await service.request("POST", "/__test/seed", {
        body: {
          users: [{ email: "bo@example.com", name: "Bo", signIn: true }],
          workspaces: [
            {
              personalOf: "bo@example.com",
              drops: Array.from({ length: 10_000 }, (_, at) => drop(from + at)),
            },
          ],
        },
      });
      assert.equal(seeded.status, 200);
      bo = (await seeded.json()).users[0];
    }
    const harness = await startHarness({ apiUrl: service.origin, webUrl: service.origin });
    harnesses.push(harness);
    await storeAccounts(harness, [
      { user: { id: bo.id, email: bo.email, name: "Bo", image: null }, token: bo.token },
    ]);
    const page = await browser.newPage();
    await page.goto(harness.origin + "/");
    const header = page.locator(".view-header__count");
    const full = count.toLocaleString("en");
    await eventually(async () => (await header.innerText()) === full, {
      timeoutMs: 120_000,
      what: "the whole library from the service",
    });
    await eventually(
      async () => (await cacheKeys(page)).some((key) => key.startsWith(`${bo.id}:`) && key.endsWith(":drops")),
      { timeoutMs: 60_000, what: "the drop list in the cache" },
    );

    // What the page shows as it opens: when the first row is there, and what the header says.
    await page.addInitScript(() => {
      const seen = [];
      window.__opening = seen;
      new MutationObserver(() => {
        const row = document.querySelector(".row");
        const header = document.querySelector(".view-header__count")?.textContent ?? null;
        const last = seen.at(-1);
        const now = { row: row !== null, header };
        if (!last || last.row !== now.row || last.header !== now.header) seen.push(now);
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    await service.stop();
    try {
      await page.reload();
      await page.getByText("Bulk 0", { exact: true }).waitFor({ timeout: 30_000 });
      await eventually(async () => (await header.innerText()) === full, {
        timeoutMs: 60_000,
        what: "the full count",
      });
      const opening = await page.evaluate(() => window.__opening);
      const firstRow = opening.find((step) => step.row);
      assert.equal(firstRow?.header, "Still loading…", JSON.stringify(opening));
      assert.ok(
        opening.every((step) => !step.row || step.header === "Still loading…" || step.header === full),
        `the header never counts part of the library: ${JSON.stringify(opening)}`,
      );
      assert.equal(await page.getByText("Couldn't load your drops").count(), 0);
      await screenshot(page, "sync-large-library-from-cache");
    } finally {
      await service.restart();
    }
  });

  test("a drop changed at the service shows within one poll", async () => {
    const { page } = await openSignedIn({ clock: true });
    await page.getByText("Beta").waitFor();
    // Past the refresh that follows the first load.
    await page.clock.runFor(1_000);

    const changed = await service.request(
      "PATCH",
      `/api/tessel/drops/${workspace.dropIds[1]}`,
      {
        token: ann.token,
        body: { title: "Beta, renamed elsewhere" },
      },
    );
    assert.equal(changed.status, 200);
    await page.clock.runFor(10_000);
    await page.getByText("Beta, renamed elsewhere").waitFor({ timeout: 5_000 });
    assert.equal(await page.getByText("Beta", { exact: true }).count(), 0);
  });

  /** Sets what the service's status answers for Ann's workspace. */
  const drive = (overrides) =>
    service.request("POST", "/__test/status", {
      body: { workspaceId: workspace.id, ...overrides },
    });

  test("the sync indicator follows the service's sync, and a click syncs now", async () => {
    const { page } = await openSignedIn({ clock: true });
    await page.getByRole("button", { name: "Connect your apps" }).waitFor();

    await drive({ sync: { running: true, phase: "reading-links" }, slack: {} });
    await page.clock.runFor(10_000);
    const working = page.getByRole("button", { name: "Reading links" });
    await working.waitFor({ timeout: 5_000 });
    assert.equal(
      await working.getAttribute("title"),
      "Opening each new link for its title, text and images.",
    );
    await screenshot(page, "sync-indicator-working");

    // While the service syncs the status is read every 3 seconds.
    await drive({ sync: { running: false }, slack: {} });
    await page.clock.runFor(3_000);
    const never = page.getByRole("button", { name: "Not synced yet" });
    await never.waitFor({ timeout: 5_000 });
    await never.click();
    await page
      .getByRole("button", { name: "Up to date" })
      .waitFor({ timeout: 5_000 });
    assert.match(
      await page
        .getByRole("button", { name: "Up to date" })
        .getAttribute("title"),
      /^Synced just now\. Click to check again\.$/,
    );
    await drive({});
  });

  test("the indicator at work and stopped, in both languages and themes, passes the accessibility check", async () => {
    const { page } = await openSignedIn({ clock: true });
    await page.locator(".sync-indicator").waitFor();
    for (const language of LANGUAGES) {
      await showLanguage(page, language);
      for (const [state, sync] of [
        ["working", { running: true, phase: "reading-links" }],
        ["stopped", { running: false, lastError: "internal" }],
      ]) {
        await drive({ sync, slack: {} });
        await page.clock.runFor(10_000);
        await page
          .locator(`.sync-indicator--${state}`)
          .waitFor({ timeout: 5_000 });
        await checkEachTheme(page, `sync-indicator-${state}-${language}`, {
          include: ".title-bar",
        });
      }
    }
    await drive({});
  });
});
