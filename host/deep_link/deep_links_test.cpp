#include "deep_link/deep_links.h"

#include <gtest/gtest.h>

#include "deep_link/link_delivery.h"
#include "tests/host_fixture.h"

namespace tessel::deep_link {
namespace {

TEST(Normalise, TrimsParsesAndKeepsOnlyTesselLinks) {
  EXPECT_EQ(normalise("  tessel://signin?token=abc  "), "tessel://signin?token=abc");
  EXPECT_EQ(normalise("TESSEL://SignIn/?token=a b"), "tessel://SignIn/?token=a%20b");
  EXPECT_EQ(normalise("https://tessel.app/"), std::nullopt);
  EXPECT_EQ(normalise("tessel-app://app/"), std::nullopt);
  EXPECT_EQ(normalise("not a link"), std::nullopt);
  const std::string at_limit = "tessel://x?" + std::string(kMaxLinkBytes - 11, 'a');
  EXPECT_EQ(normalise("  " + at_limit + "  "), at_limit);
  EXPECT_EQ(normalise(at_limit + "a"), std::nullopt);
  // Within the limit as given, past it once its spaces are percent-encoded (found by fuzzing).
  EXPECT_EQ(normalise("tessel://x?" + std::string(kMaxLinkBytes / 2, ' ') + "a"), std::nullopt);
}

TEST(DeepLinks, FollowsTheHandOverTable) {
  DeepLinks links;
  EXPECT_FALSE(links.hand_over("tessel://one"));  // not ready: kept
  EXPECT_FALSE(links.hand_over("tessel://two"));  // replaces the first
  EXPECT_EQ(links.take_pending(), "tessel://two");
  EXPECT_EQ(links.take_pending(), std::nullopt);   // answered once
  EXPECT_TRUE(links.hand_over("tessel://three"));  // ready: emitted now
  links.page_load_started();
  EXPECT_FALSE(links.hand_over("tessel://four"));  // a reload waits for the new page
  EXPECT_EQ(links.take_pending(), "tessel://four");
}

TEST(LinkDelivery, AtLaunchOnlyTheLastGoodLinkWaitsAndNothingIsLogged) {
  platform::fake::FakePlatform platform;
  DeepLinks links;
  take_launch_links({"tessel://first", "https://nope", "tessel://second", "junk"}, links);
  EXPECT_EQ(links.take_pending(), "tessel://second");
  EXPECT_TRUE(platform.logger.lines().empty());
}

TEST(LinkDelivery, WhileRunningLinksAreEmittedOrKeptAndTheWindowComesForward) {
  testing::HostFixture fixture;
  fixture.run();
  auto& window = fixture.window();
  fixture.platform.app.start_second_instance({"  tessel://signin?token=abcdefgh  "});
  fixture.platform.main.run_pending();
  EXPECT_TRUE(window.events.empty());  // the page has not asked yet
  EXPECT_EQ(fixture.invoke("take_pending_deep_link").text, R"("tessel://signin?token=abcdefgh")");
  EXPECT_EQ(fixture.invoke("take_pending_deep_link").text, "null");

  window.visible = false;
  window.minimized = true;
  fixture.platform.app.start_second_instance({"tessel://open?drop=1"});
  fixture.platform.main.run_pending();
  ASSERT_EQ(window.events.size(), 1u);
  EXPECT_EQ(window.events[0].name, "deep-link");
  EXPECT_EQ(window.events[0].payload, R"("tessel://open?drop=1")");
  EXPECT_TRUE(window.visible);
  EXPECT_FALSE(window.minimized);
  EXPECT_TRUE(window.focused);

  const std::string huge = "tessel://x?" + std::string(5000, 'a');
  fixture.platform.app.start_second_instance({huge});
  fixture.platform.main.run_pending();
  EXPECT_EQ(window.events.size(), 1u);
  EXPECT_EQ(fixture.platform.logger.count("ignored a link that is not tessel://"), 1u);
}

TEST(LinkDelivery, APageLoadMakesLinksWaitForTheNewPage) {
  testing::HostFixture fixture;
  fixture.run();
  EXPECT_EQ(fixture.invoke("take_pending_deep_link").text, "null");
  fixture.window().handlers.load_started();
  fixture.platform.app.start_second_instance({"tessel://after-reload"});
  fixture.platform.main.run_pending();
  EXPECT_TRUE(fixture.window().events.empty());
  EXPECT_EQ(fixture.invoke("take_pending_deep_link").text, R"("tessel://after-reload")");
}

TEST(LinkDelivery, AnEmitFailureLosesTheLinkWithAWarning) {
  testing::HostFixture fixture;
  fixture.run();
  fixture.invoke("take_pending_deep_link");
  fixture.window().emit_error = "the page is gone";
  fixture.platform.app.start_second_instance({"tessel://lost"});
  fixture.platform.main.run_pending();
  EXPECT_EQ(fixture.platform.logger.count(
                "could not hand a tessel:// link to the window: the page is gone"),
            1u);
  EXPECT_EQ(fixture.invoke("take_pending_deep_link").text, "null");
}

TEST(GlobalShortcut, APressBringsTheHiddenWindowForward) {
  testing::HostFixture fixture;
  fixture.run();
  fixture.window().request_close();
  ASSERT_FALSE(fixture.window().visible);
  fixture.platform.global_shortcut.press();
  EXPECT_TRUE(fixture.window().visible);
  EXPECT_TRUE(fixture.window().focused);
  const auto& shortcut = *fixture.platform.global_shortcut.bound;
  EXPECT_TRUE(shortcut.control);
  EXPECT_TRUE(shortcut.shift);
}

}  // namespace
}  // namespace tessel::deep_link
