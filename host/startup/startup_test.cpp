/*
 * Tests start-up, the window's handlers, the close and quit protocol, and the pure policies behind
 * them. Host tests build a HostFixture, run it against the fake platform, and inspect what the
 * fakes recorded: the journal of service calls, the window, tray, shortcut, scheme registry,
 * logger and main-thread queue. decide_close, grow_to_minimum, classify_navigation and
 * smoke_exit_status are also driven directly from case tables. A default fixture is an e2e build,
 * as OnlyANonE2eBuildRegistersTheScheme shows, so tests that need the scheme pass a shipped
 * identifier.
 */
#include <gtest/gtest.h>

#include "startup/close_policy.h"
#include "startup/main_window.h"
#include "startup/navigation_policy.h"
#include "tests/host_fixture.h"

namespace tessel::startup {
namespace {

using platform::CloseDecision;
using testing::HostFixture;

// The journal records each service as the host opens it, which pins the order in run() and
// register_services().
TEST(StartUp, RegistersServicesInOrderThenRunsTheSetUpStep) {
  HostFixture fixture;
  EXPECT_EQ(fixture.run(), 0);
  EXPECT_EQ(fixture.platform.journal,
            (std::vector<std::string>{"single_instance", "window_state", "settings", "autostart",
                                      "log", "run"}));
  auto& log = fixture.platform.logger;
  EXPECT_EQ(log.name, "desktop");
  // These match kLogFileBytes and kLogFilesKept in host.cpp.
  EXPECT_EQ(log.max_bytes, 1'000'000u);
  EXPECT_EQ(log.kept_files, 5u);
  const auto& window = fixture.window();
  EXPECT_EQ(window.spec.label, "main");
  // The title comes from the native texts under app.name.
  EXPECT_EQ(window.spec.title, "Tessel");
  EXPECT_EQ(window.spec.width, 1280);
  EXPECT_EQ(window.spec.height, 820);
  EXPECT_EQ(window.spec.min_width, 900);
  EXPECT_EQ(window.spec.min_height, 600);
  EXPECT_TRUE(window.visible);
  // The start page is the only load; the fake's loads finish, which is why the tray and shortcut
  // are already present below.
  EXPECT_EQ(window.loaded, std::vector<std::string>{"tessel-app://app/"});
  // This is what app_icon() yields from the fixture's embedded icon asset.
  EXPECT_EQ(window.spec.icon_png, "PNG");
  EXPECT_EQ(window.spec.languages, fixture.platform.system_info.languages);
  EXPECT_TRUE(fixture.platform.tray_icon.installed);
  ASSERT_TRUE(fixture.platform.global_shortcut.bound);
  // The bound key is the one from bring_forward_shortcut().
  EXPECT_EQ(fixture.platform.global_shortcut.bound->key, "space");
}

// The tray, the shortcut, the scheme and the update checks wait until the page has loaded, so that
// the window shows its page as soon as a bare web view would.
TEST(StartUp, WhatTheFirstPaintDoesNotNeedWaitsForTheFirstPageLoad) {
  HostFixture fixture(testing::kLocalConfig, "app.tessel.desktop");
  // With loads held back, load_finished never fires during run(), so finish_setup() has not run.
  fixture.platform.window_shell.pages_load = false;
  fixture.run();
  EXPECT_TRUE(fixture.window().visible);
  EXPECT_FALSE(fixture.platform.tray_icon.installed);
  EXPECT_FALSE(fixture.platform.global_shortcut.bound);
  EXPECT_TRUE(fixture.platform.scheme_registry.registered.empty());
  // A failed load counts too: the tray is what is left to reach the app by.
  fixture.window().handlers.load_finished("tessel-app://app/", false);
  EXPECT_TRUE(fixture.platform.tray_icon.installed);
  EXPECT_TRUE(fixture.platform.global_shortcut.bound);
  EXPECT_EQ(fixture.platform.scheme_registry.registered, std::vector<std::string>{"tessel"});
  // A second finished load must not run finish_setup() again, which set_up_ prevents.
  fixture.window().handlers.load_finished("tessel-app://app/", true);
  EXPECT_EQ(fixture.platform.scheme_registry.registered.size(), 1u);  // once
}

TEST(StartUp, AnInvalidOriginStopsStartUpBeforeAnyService) {
  // An http API origin that is not on this computer fails validate_origins; run() prints the
  // message and returns 1.
  HostFixture fixture(R"({"apiUrl": "http://remote.example", "webUrl": "https://tessel.app"})");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(fixture.run(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "apps/desktop/desktop.config.json (or DESKTOP_API_URL) names a valid API origin: must "
            "be https (or http on this computer): http://remote.example\n");
  // The empty journal shows that not even the single-instance claim was made.
  EXPECT_TRUE(fixture.platform.journal.empty());
}

TEST(StartUp, ASecondCopyHandsOverItsArgumentsAndExits) {
  HostFixture fixture;
  // primary false makes the fake's claim fail, as it does for a second copy.
  fixture.platform.app.primary = false;
  EXPECT_EQ(fixture.run({"tessel://signin?token=abcdefgh"}), 0);
  // handed_over holds what the fake passed on to the first copy.
  EXPECT_EQ(fixture.platform.app.handed_over,
            std::vector<std::string>{"tessel://signin?token=abcdefgh"});
  EXPECT_EQ(fixture.platform.journal, std::vector<std::string>{"single_instance"});
  // No window exists because the loop never ran.
  EXPECT_EQ(fixture.platform.window(), nullptr);
}

TEST(StartUp, OnlyANonE2eBuildRegistersTheScheme) {
  HostFixture e2e;
  e2e.run();
  EXPECT_TRUE(e2e.platform.scheme_registry.registered.empty());
  // The keys come out sorted because nlohmann::json orders object keys; e2e is true from the
  // fixture's .e2e identifier.
  EXPECT_EQ(
      e2e.invoke("app_info").text,
      R"({"apiUrl":"http://127.0.0.1:47821","e2e":true,"version":"3.6.0","webUrl":"http://127.0.0.1:47821"})");

  HostFixture shipped(testing::kLocalConfig, "app.tessel.desktop");
  shipped.run();
  EXPECT_EQ(shipped.platform.scheme_registry.registered, std::vector<std::string>{"tessel"});
  EXPECT_EQ(nlohmann::json::parse(shipped.invoke("app_info").text)["e2e"], false);
}

TEST(StartUp, OptionalFeaturesThatFailAreWarningsAndStartUpGoesOn) {
  HostFixture fixture(testing::kLocalConfig, "app.tessel.desktop");
  // Each optional feature fails in its fake. Each failure must be logged exactly once while run()
  // still returns 0.
  fixture.platform.scheme_registry.failure = "no applications folder";
  fixture.platform.tray_icon.failure = "no tray host";
  fixture.platform.global_shortcut.bind_failure = "held by another program";
  EXPECT_EQ(fixture.run(), 0);
  auto& log = fixture.platform.logger;
  EXPECT_EQ(log.count("tessel:// could not be registered: no applications folder"), 1u);
  EXPECT_EQ(log.count("the tray icon could not be installed: no tray host"), 1u);
  EXPECT_EQ(log.count("the global shortcut is taken or unavailable: held by another program"), 1u);
  EXPECT_TRUE(fixture.window().visible);
}

TEST(StartUp, AShortcutServiceThatCannotStartSkipsTheShortcut) {
  HostFixture fixture;
  // A failed start skips bind(), so nothing is bound.
  fixture.platform.global_shortcut.start_failure = "no X11 display";
  fixture.run();
  EXPECT_EQ(
      fixture.platform.logger.count("the global shortcut plugin could not start: no X11 display"),
      1u);
  EXPECT_FALSE(fixture.platform.global_shortcut.bound);
}

// One row: the restored physical size and scale, whether the window is maximised, and the physical
// size expected after start-up.
struct GrowthCase {
  platform::PhysicalSize restored;
  double scale;
  bool maximized;
  platform::PhysicalSize expected;
};

TEST(WindowGrowth, ASmallRestoredWindowGrowsToTheMinimum) {
  // The rows cover both dimensions too small, only the height too small, a scaled window, one at
  // the default size and a maximised one.
  const std::vector<GrowthCase> cases{
      {{800, 500}, 1.0, false, {900, 600}},
      {{1000, 500}, 1.0, false, {1000, 600}},
      {{1600, 1000}, 2.0, false, {1800, 1200}},  // 800 x 500 logical at scale 2
      {{1280, 820}, 1.0, false, {1280, 820}},
      {{800, 500}, 1.0, true, {800, 500}},  // a maximised window is left alone
  };
  // Each row gets a fresh fixture, because the restored size is applied when the window is
  // created.
  for (const auto& [restored, scale, maximized, expected] : cases) {
    HostFixture fixture;
    fixture.platform.window_shell.restored_size = restored;
    fixture.platform.window_shell.restored_scale = scale;
    fixture.platform.window_shell.restored_maximized = maximized;
    fixture.run();
    EXPECT_EQ(fixture.window().size.width, expected.width);
    EXPECT_EQ(fixture.window().size.height, expected.height);
  }
}

TEST(WindowGrowth, AFailedResizeIsAWarningAndTheWindowIsStillShown) {
  platform::fake::FakePlatform platform;
  // grow_to_minimum is called on a bare fake window, so only the warning is checked.
  platform::fake::FakeWindow window({}, {});
  window.size = {800, 500};
  window.resize_error = "refused";
  grow_to_minimum(window, platform.logger);
  EXPECT_EQ(platform.logger.count("the window could not be grown to its minimum size: refused"),
            1u);
}

TEST(WindowBackground, FollowsTheSystemTheme) {
  EXPECT_EQ(background_for_theme(true), (platform::Rgb{25, 25, 25}));
  EXPECT_EQ(background_for_theme(false), (platform::Rgb{255, 255, 255}));
  EXPECT_EQ(background_for_theme(std::nullopt), (platform::Rgb{255, 255, 255}));
}

TEST(Navigation, ClassifiesTargets) {
  // One origin on the asset scheme and one on a local port, so that a neighbouring port can be
  // tested.
  const std::vector<std::string> origins{"tessel-app://app", "http://127.0.0.1:5000"};
  const std::vector<std::pair<const char*, NavigationKind>> cases{
      {"tessel-app://app/", NavigationKind::internal},
      {"tessel-app://app/?view=all", NavigationKind::internal},
      {"http://127.0.0.1:5000/x", NavigationKind::internal},
      {"about:blank", NavigationKind::internal},
      {"http://127.0.0.1:5001/", NavigationKind::external},
      {"https://example.org/page", NavigationKind::external},
      {"mailto:someone@example.org", NavigationKind::external},
      {"tessel-app://other/", NavigationKind::other},
      {"file:///etc/passwd", NavigationKind::other},
      {"javascript:alert(1)", NavigationKind::other},
      {"about:srcdoc", NavigationKind::other},
      {"not a url", NavigationKind::other},
  };
  for (const auto& [url, kind] : cases) EXPECT_EQ(classify_navigation(origins, url), kind) << url;
}

TEST(Navigation, OutsideAddressesOpenInTheBrowserAndTheViewStays) {
  HostFixture fixture;
  fixture.run();
  auto& handlers = fixture.window().handlers;
  // file: is cancelled like https, but only https reaches the opener.
  EXPECT_EQ(handlers.navigation("https://example.org/a"), platform::NavigationDecision::cancel);
  EXPECT_EQ(handlers.navigation("file:///etc/passwd"), platform::NavigationDecision::cancel);
  EXPECT_EQ(handlers.navigation("tessel-app://app/"), platform::NavigationDecision::allow);
  handlers.new_window("https://example.org/b");
  // ftp is not an external scheme and the app URL is internal, so neither opens anything.
  handlers.new_window("ftp://example.org/c");
  handlers.new_window("tessel-app://app/d");
  EXPECT_EQ(fixture.platform.link_opener.opened(),
            (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));
}

TEST(SmokeMode, ExitsWhenTheFirstPageLoadFinishes) {
  // 0 needs both a successful load and a client page; about:blank is internal to navigation but is
  // not a client page.
  const std::vector<std::string> origins{"tessel-app://app"};
  EXPECT_EQ(smoke_exit_status(origins, "tessel-app://app/", true), 0);
  EXPECT_EQ(smoke_exit_status(origins, "tessel-app://app/", false), 3);
  EXPECT_EQ(smoke_exit_status(origins, "about:blank", true), 3);
  EXPECT_EQ(smoke_exit_status(origins, "https://example.org/", true), 3);

  // Only DESKTOP_SMOKE set to exactly "1" makes the first finished load exit the app.
  for (const auto& [value, smoke] : std::vector<std::pair<std::string, bool>>{
           {"1", true}, {"true", false}, {"0", false}, {"", false}}) {
    HostFixture fixture;
    fixture.platform.system_info.environment["DESKTOP_SMOKE"] = value;
    fixture.run();
    fixture.window().handlers.load_finished("tessel-app://app/", true);
    EXPECT_EQ(fixture.platform.app.exit_status.has_value(), smoke) << value;
  }
}

// A row for decide_close: whether the tray is shown, whether Quit was chosen, the stored
// closeToTray value, whether the store is broken, and the expected decision.
struct CloseCase {
  bool tray;
  bool quitting;
  nlohmann::json settings;  // null: the key is missing
  bool store_broken;
  CloseDecision expected;
};

TEST(ClosePolicy, HidesToTheTrayUnlessToldOtherwise) {
  const std::vector<CloseCase> cases{
      {true, false, true, false, CloseDecision::cancel},
      {true, false, false, false, CloseDecision::proceed},
      {true, false, nullptr, false, CloseDecision::cancel},
      {true, false, "no", false, CloseDecision::cancel},  // not a boolean
      {true, false, false, true, CloseDecision::cancel},  // the store cannot be read
      {true, true, true, false, CloseDecision::proceed},  // Quit was chosen
      {false, false, true, false, CloseDecision::proceed},
  };
  for (const auto& [tray, quitting, value, broken, expected] : cases) {
    platform::fake::Journal journal;
    platform::fake::FakeKeyValueStore store(journal);
    if (!value.is_null()) store.values["closeToTray"] = value;
    // A store error makes decide_close treat closeToTray as true.
    if (broken) store.error = "settings.json is not a JSON object";
    EXPECT_EQ(decide_close(tray, quitting, store), expected) << value.dump();
  }
}

TEST(ClosePolicy, QuitFromTheTrayExitsEvenWithCloseToTrayOn) {
  HostFixture fixture;
  fixture.run();
  // With the tray shown and closeToTray unset, closing only hides the window.
  fixture.window().request_close();
  EXPECT_FALSE(fixture.window().visible);
  EXPECT_FALSE(fixture.window().closed);
  // A left click brings the window forward.
  fixture.platform.tray_icon.left_click();
  EXPECT_TRUE(fixture.window().visible);
  // Choosing quit only marks the quit and sends before-quit; the app exits on quit_ready.
  fixture.platform.tray_icon.choose("quit");
  EXPECT_TRUE(fixture.host().state().quitting);
  // The page first runs its before-close tasks, then says it is done.
  ASSERT_FALSE(fixture.window().events.empty());
  EXPECT_EQ(fixture.window().events.back().name, "before-quit");
  EXPECT_FALSE(fixture.platform.app.exit_status.has_value());
  fixture.invoke("quit_ready");
  EXPECT_EQ(fixture.platform.app.exit_status, 0);
  // Once a quit is under way, a close request proceeds and the window really closes.
  fixture.window().request_close();
  EXPECT_TRUE(fixture.window().closed);
}

TEST(ClosePolicy, AQuitEndsWithoutThePageWhenItNeverAnswersOrCannotBeTold) {
  HostFixture silent;
  silent.run();
  silent.platform.tray_icon.choose("quit");
  silent.platform.tray_icon.choose("quit");  // a second Quit waits for the same answer
  EXPECT_FALSE(silent.platform.app.exit_status.has_value());
  // Passing kQuitGrace and running the queue fires the posted end_quit().
  silent.platform.main.pass_time(std::chrono::milliseconds(2500));
  silent.platform.main.run_pending();
  EXPECT_EQ(silent.platform.app.exit_status, 0);

  HostFixture unreachable;
  unreachable.run();
  // With emit failing, quit() ends at once without posting a timer.
  unreachable.window().emit_error = "the page is gone";
  unreachable.platform.tray_icon.choose("quit");
  EXPECT_EQ(unreachable.platform.app.exit_status, 0);
  // Not quitting, the page's answer changes nothing.
  HostFixture idle;
  idle.run();
  idle.invoke("quit_ready");
  EXPECT_FALSE(idle.platform.app.exit_status.has_value());
}

TEST(ClosePolicy, WithoutATrayHostCloseQuitsOnceThePageIsDone) {
  HostFixture fixture;
  fixture.run();
  // With no tray host, decide_close proceeds, so the close handler posts quit() and cancels the
  // close.
  fixture.platform.tray_icon.host_running = false;
  fixture.window().request_close();
  EXPECT_FALSE(fixture.window().visible);
  // Running the queue performs the posted quit(), which sends before-quit.
  fixture.platform.main.run_pending();
  EXPECT_EQ(fixture.window().events.back().name, "before-quit");
  EXPECT_FALSE(fixture.platform.app.exit_status.has_value());
  fixture.invoke("quit_ready");
  EXPECT_EQ(fixture.platform.app.exit_status, 0);
  fixture.window().request_close();
  EXPECT_TRUE(fixture.window().closed);
}

TEST(TrayMenu, OffersOpenCheckForUpdatesAndQuitInTheUsersLanguage) {
  HostFixture fixture;
  // ko-KR selects the Korean texts for the menu labels.
  fixture.platform.system_info.languages = {"ko-KR"};
  fixture.run();
  const auto& items = fixture.platform.tray_icon.items;
  // Exactly three items, in the order show, check-updates, quit.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, "show");
  EXPECT_EQ(items[0].text, "열기");
  EXPECT_EQ(items[1].id, "check-updates");
  EXPECT_EQ(items[2].id, "quit");
  EXPECT_EQ(items[2].text, "종료");
}

}  // namespace
}  // namespace tessel::startup
