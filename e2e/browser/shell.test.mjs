import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { launchBrowser } from "../lib/browser.mjs";
import { checkEachTheme, LANGUAGES, showLanguage } from "../lib/looks.mjs";
import { startHarness } from "../lib/harness.mjs";
import { startService } from "../lib/service.mjs";
import { eventually, storeAccounts } from "../lib/signedIn.mjs";

describe("the signed-in shell", () => {
  let service;
  let browser;
  let ann;
  const harnesses = [];

  before(async () => {
    service = await startService();
    browser = await launchBrowser();
    const seeded = await service.request("POST", "/__test/seed", {
      body: {
        users: [{ email: "ann@example.com", name: "Ann", signIn: true }],
        workspaces: [
          { personalOf: "ann@example.com", drops: [{ title: "Gamma" }] },
        ],
      },
    });
    assert.equal(seeded.status, 200);
    [ann] = (await seeded.json()).users;
  });
  after(async () => {
    await browser?.close();
    for (const harness of harnesses) await harness.stop();
    await service?.remove();
  });

  async function openSignedIn() {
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
    return { harness, page };
  }

  test('with no cache and the service stopped: "Couldn\'t load your drops", then "Try again"', async () => {
    const { harness, page } = await openSignedIn();
    await service.stop();
    try {
      await page.goto(harness.origin + "/");
      await page
        .getByRole("heading", { name: "Couldn't load your drops" })
        .waitFor();
      await page
        .getByText("Can't reach the server. Check your connection.")
        .waitFor();
      await checkEachTheme(page, "shell-failure-en");
      await showLanguage(page, "ko");
      await page
        .getByRole("heading", { name: "드롭을 불러오지 못했습니다" })
        .waitFor();
      await checkEachTheme(page, "shell-failure-ko");
    } finally {
      await service.restart();
    }
    await page.locator(".shell-button--primary").click();
    await page.getByText("Gamma").waitFor();
  });

  test("an empty view, in both languages and themes, passes the accessibility check", async () => {
    const { harness, page } = await openSignedIn();
    await page.goto(harness.origin + "/?view=favorites");
    for (const language of LANGUAGES) {
      await showLanguage(page, language);
      await page.locator(".empty-state__title").waitFor({ timeout: 20000 });
      await checkEachTheme(page, `shell-empty-view-${language}`);
    }
  });

  test('"Connect your apps" opens the Slack connection in the browser with a one-time token', async () => {
    const { harness, page } = await openSignedIn();
    await page.goto(harness.origin + "/");
    await page.getByText("Gamma").waitFor();
    await page.getByRole("button", { name: "Connect your apps" }).click();
    const opened = await eventually(
      async () =>
        (await harness.opened()).find((url) =>
          url.startsWith(`${service.origin}/auth/desktop/slack`),
        ),
      { what: "the browser opening the Slack connection" },
    );
    const token = new URL(opened).searchParams.get("token");
    assert.ok(token, "the address carries a token");
    // The token signs the browser in as Ann, once.
    const verified = await service.request(
      "POST",
      "/api/auth/one-time-token/verify",
      {
        body: { token },
      },
    );
    assert.equal(verified.status, 200);
    assert.equal((await verified.json()).user.email, "ann@example.com");
  });
});
