// The host's update wiring: the tray item, the periodic checker started by set-up, the event to
// the main window, and the install on the way out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/fake/fake_platform.h"
#include "startup/host.h"
#include "update/update_test_support.h"

namespace tessel::update {
namespace {

using namespace std::chrono_literals;

std::string config_document(const std::string& updater_url, const std::string& updater_pubkey) {
  return nlohmann::json{{"apiUrl", "http://127.0.0.1:47821"},
                        {"webUrl", "http://127.0.0.1:47821"},
                        {"updaterUrl", updater_url},
                        {"updaterPubkey", updater_pubkey}}
      .dump();
}

class HostUpdateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<testing::TempDir>();
    keys_ = std::make_unique<testing::MinisignKeys>(folder_->path() / "keys");
  }
  static void TearDownTestSuite() {
    keys_.reset();
    folder_.reset();
  }

  startup::Host& make_host(const std::string& updater_url, const std::string& updater_pubkey) {
    config_ = config_document(updater_url, updater_pubkey);
    identity_ = {"app.tessel.desktop.e2e", "3.6.0", config_};
    host_ = std::make_unique<startup::Host>(platform_, identity_,
                                            std::span<const assets::EmbeddedAsset>{},
                                            startup::HostOptions{.update_clock = &clock_});
    return *host_;
  }
  // Runs `task` on the main thread once the first page load (queued by set-up) has finished,
  // which is when the tray and the periodic checker start.
  void after_first_load(std::function<void()> task) {
    platform_.main.post([this, task = std::move(task)] { platform_.main.post(task); });
  }
  startup::Host& configured_host() {
    return make_host("https://downloads.example/desktop/latest.json", keys_->public_key_config());
  }

  static inline std::unique_ptr<testing::TempDir> folder_;
  static inline std::unique_ptr<testing::MinisignKeys> keys_;
  platform::fake::FakePlatform platform_;
  testing::ManualClock clock_;
  std::string config_;
  BuildIdentity identity_;
  std::unique_ptr<startup::Host> host_;
};

TEST_F(HostUpdateTest, WithoutAKeyNothingChecksAndTheTrayItemSaysSo) {
  auto& host = make_host("https://downloads.example/desktop/latest.json", "  \n");
  after_first_load([this] { platform_.tray_icon.choose("check-updates"); });
  EXPECT_EQ(host.run({}), 0);

  const auto shown = platform_.dialog_service.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Tessel");
  EXPECT_EQ(shown[0].text, "Updates aren't set up for this app yet.");
  EXPECT_FALSE(host.updater()->periodic_checks_running());
  EXPECT_TRUE(clock_.waits().empty());
  EXPECT_TRUE(platform_.http_client.requested().empty());
  const auto names = host.dispatcher().names();
  for (const auto* command : {"update_check", "update_pending", "update_install"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), command), names.end()) << command;
  }
}

TEST_F(HostUpdateTest, SetUpStartsThePeriodicChecker) {
  auto& host = configured_host();
  after_first_load([&] { EXPECT_TRUE(host.updater()->periodic_checks_running()); });
  host.run({});
  // The checker's first wait began before quitting stopped it.
  EXPECT_EQ(clock_.waits(), std::vector<std::chrono::seconds>{5s});
}

TEST_F(HostUpdateTest, LaterThenQuitInstallsWithoutARestart) {
  const std::string bytes = "new executable";
  platform_.http_client.answer(
      "https://downloads.example/desktop/latest.json",
      platform::HttpResponse{
          200, nlohmann::json{{"version", "3.7.0"},
                              {"platforms",
                               {{"linux-x86_64",
                                 {{"url", "https://downloads.example/tessel-3.7.0"},
                                  {"signature", testing::base64(keys_->sign(bytes))}}}}}}
                   .dump()});
  platform_.http_client.answer("https://downloads.example/tessel-3.7.0",
                               platform::HttpResponse{200, bytes});
  auto& host = configured_host();
  // The user's check runs here in place of a worker, so that the steps come in a known order:
  // the check posts its event and question, and Quit follows them.
  platform_.main.post([&] {
    host.updater()->check(CheckKind::user_requested, {});
    platform_.main.post([&] {
      EXPECT_EQ(host.updater()->pending_version(), "3.7.0");  // "Later" was chosen
      platform_.tray_icon.choose("quit");
    });
  });
  EXPECT_EQ(host.run({}), 0);

  ASSERT_NE(platform_.window(), nullptr);
  // Quitting first tells the page, so that it can finish what it has in hand.
  ASSERT_EQ(platform_.window()->events.size(), 2u);
  EXPECT_EQ(platform_.window()->events[0].name, "update-ready");
  EXPECT_EQ(platform_.window()->events[0].payload, "\"3.7.0\"");
  EXPECT_EQ(platform_.window()->events[1].name, "before-quit");
  const auto shown = platform_.dialog_service.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "v3.7.0 is ready. Restart to update.");
  ASSERT_EQ(platform_.update_installer.installs.size(), 1u);
  EXPECT_EQ(platform_.update_installer.installs[0].bytes, bytes);
  EXPECT_FALSE(platform_.update_installer.installs[0].restart);
  EXPECT_TRUE(host.state().quitting);
  EXPECT_FALSE(host.updater()->pending_version());
}

}  // namespace
}  // namespace tessel::update
