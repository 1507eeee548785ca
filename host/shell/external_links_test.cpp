/*
 * Tests open_external against a fake platform that records opened links and log lines, and drives
 * the shell and window commands end to end through a host fixture's bridge.
 */
#include "shell/external_links.h"

#include <gtest/gtest.h>

#include "tests/host_fixture.h"

namespace tessel::shell {
namespace {

TEST(OpenExternal, ChecksInOrderAndOpensTheNormalisedAddress) {
  platform::fake::FakePlatform platform;
  // The expected failure for each input, empty for success; only successes should reach the
  // opener, in order and normalised.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"  https://example.org/a b  ", ""},
      {"mailto:someone@example.org", ""},
      {"HTTP://Example.org", ""},
      {"https://b\u00fccher.example/", ""},
      {"ftp://example.org/file", "refused"},
      {"file:///etc/passwd", "refused"},
      {"javascript:alert(1)", "refused"},
      {"a few plain words", "invalid_url"},
      {"", "invalid_url"},
  };
  for (const auto& [url, failure] : cases) {
    const auto result = open_external(url, platform.link_opener, platform.logger);
    EXPECT_EQ(result.ok() ? "" : result.error(), failure) << url;
  }
  // Shows the normalisation: the space is percent-encoded, the scheme and host are lowercased with
  // a trailing slash added, and the non-ASCII host takes its punycode form.
  EXPECT_EQ(platform.link_opener.opened(),
            (std::vector<std::string>{"https://example.org/a%20b", "mailto:someone@example.org",
                                      "http://example.org/", "https://xn--bcher-kva.example/"}));
}

TEST(OpenExternal, TheSystemsFailureIsLoggedNotReported) {
  platform::fake::FakePlatform platform;
  platform.link_opener.failure = "no browser";
  EXPECT_TRUE(open_external("https://example.org", platform.link_opener, platform.logger).ok());
  const auto lines = platform.logger.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].target, "desktop_lib::shell");
  EXPECT_EQ(lines[0].message, "could not open a link in the browser: no browser");
}

TEST(ShellCommands, OpenExternalAndMenuSetEnabledThroughTheBridge) {
  testing::HostFixture fixture;
  fixture.run();
  // A refused link comes back as its failure string, a successful one as JSON null.
  EXPECT_EQ(fixture.invoke("open_external", {{"url", "ftp://x"}}).text, "refused");
  EXPECT_EQ(fixture.invoke("open_external", {{"url", "https://x.example"}}).text, "null");
  EXPECT_EQ(fixture.invoke("menu_set_enabled", {{"library", true}}).text, "null");
  // The dispatcher checks the declared arguments before the handler runs, even though this handler
  // ignores them.
  EXPECT_EQ(fixture.invoke("menu_set_enabled", nlohmann::json::object()).text,
            "invalid args for command menu_set_enabled: missing key library");
}

TEST(WindowCommands, ReachTheMainWindow) {
  testing::HostFixture fixture;
  fixture.run();
  EXPECT_EQ(fixture.invoke("window_is_maximized").text, "false");
  fixture.invoke("window_toggle_maximize");
  EXPECT_EQ(fixture.invoke("window_is_maximized").text, "true");
  fixture.invoke("window_minimize");
  // Minimising has no query command, so the fake window's own flag is read.
  EXPECT_TRUE(fixture.window().minimized);
  fixture.invoke("window_start_drag");
  fixture.invoke("window_close");  // through the close policy: hidden to the tray
  EXPECT_FALSE(fixture.window().visible);
  EXPECT_FALSE(fixture.window().closed);
  EXPECT_EQ(fixture.invoke("window_is_fullscreen").text, "false");
}

}  // namespace
}  // namespace tessel::shell
