// Whole checks against an update server on loopback, through the real libcurl client, with
// downloads signed by Debian's minisign; dialogs, events and installs go to the fake platform.

#include "update/updater.h"

#include <gtest/gtest.h>

#include <memory>

#include "commands/dispatcher.h"
#include "platform/fake/fake_platform.h"
#include "platform/posix/curl_http_client.h"
#include "update/update_commands.h"
#include "update/update_test_support.h"

namespace tessel::update {
namespace {

// Older than every version these tests publish as newer (3.7.0, 3.8.0, 4.0.0-beta.1), and equal to
// or newer than every version in the no-update table.
constexpr std::string_view kRunningVersion = "3.6.0";

class UpdaterTest : public ::testing::Test {
 protected:
  // Keys and the certificate are made once per suite, since each spawns minisign or openssl; the
  // fixture's http_ and secure_server_ read certificate_ when they are initialised, so this must
  // already have run.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<testing::TempDir>();
    keys_ = std::make_unique<testing::MinisignKeys>(folder_->path() / "keys");
    other_keys_ = std::make_unique<testing::MinisignKeys>(folder_->path() / "other");
    certificate_ = std::make_unique<testing::LoopbackCertificate>(folder_->path() / "tls");
  }
  // Released in reverse order of creation, the folder last, so removing it deletes the key and
  // certificate files the others wrote into it.
  static void TearDownTestSuite() {
    certificate_.reset();
    other_keys_.reset();
    keys_.reset();
    folder_.reset();
  }

  // Points at the plain http server and carries keys_'s public key in base64, the form
  // configuration uses.
  UpdateSource source(const std::string& manifest_path = "/desktop/latest.json") const {
    return {server_.url(manifest_path), keys_->public_key_config()};
  }

  // A new platform and no updater, for the next case of a table.
  void start_over() {
    // The updater goes first because it holds references into the platform being replaced;
    // pending_, the servers' routes and their request logs carry over.
    updater_.reset();
    platform_ = std::make_unique<platform::fake::FakePlatform>();
    announced_.clear();
  }

  Updater& make_updater(std::optional<UpdateSource> update_source) {
    // Destroying the old updater first stops its workers before a new one shares pending_, clock_
    // and the platform.
    updater_.reset();
    updater_ = std::make_unique<Updater>(
        std::move(update_source), std::string(kRunningVersion), pending_,
        UpdaterServices{
            .http = http_,
            .installer = platform_->update_installer,
            .dialogs = platform_->dialog_service,
            .main_thread = platform_->main,
            .log = platform_->logger,
            .clock = clock_,
            .text = [this](std::string_view key,
                           const text::Placeholders& values) { return texts_.text(key, values); },
            .announce = [this](const std::string& version) -> std::optional<std::string> {
              // Records every announcement, even when announce_error_ makes it report a failure.
              announced_.push_back(version);
              return announce_error_;
            },
            .exit_application = [this] { ++exits_; },
        });
    return *updater_;
  }
  Updater& configured() { return make_updater(source()); }

  // A release on the server: the file under /files/ and a manifest naming it for this platform.
  void publish(const std::string& version, const std::string& bytes, const std::string& signature) {
    // Each version gets its own file path, which is how downloaded() tells which version was
    // fetched.
    const auto path = "/files/tessel-" + version;
    server_.serve(path, bytes);
    // Platform-keyed manifest form, with the download under a linux-x86_64 entry;
    // ManifestFormsAndAddressPlaceholders covers the top-level url and signature form.
    const nlohmann::json manifest{
        {"version", version},
        {"notes", "Release notes"},
        {"pub_date", "2025-05-01T10:00:00Z"},
        {"platforms", {{"linux-x86_64", {{"url", server_.url(path)}, {"signature", signature}}}}}};
    // Overwrites the manifest, so the latest publish is what the next check sees, while files from
    // earlier publishes are still served.
    server_.serve("/desktop/latest.json", manifest.dump());
  }
  void publish(const std::string& version, const std::string& bytes) {
    // Signs with keys_ and a trusted comment naming the version, as a valid release needs; the
    // three-argument form lets a case supply a bad or empty signature.
    publish(version, bytes, testing::base64(keys_->sign(bytes, "tessel " + version)));
  }

  // Runs what the check posted to the main thread: events and dialogs.
  void check(CheckKind kind) {
    // A default-constructed stop token can never be asked to stop, so the check runs to its end on
    // this thread.
    updater_->check(kind, {});
    // Dialogs and announcements reach the fake platform only when the tasks the check posted to
    // the main thread run.
    platform_->main.run_pending();
  }

  std::vector<std::string> dialog_texts() {
    std::vector<std::string> texts;
    for (const auto& shown : platform_->dialog_service.shown()) {
      // Every dialog must carry the application's name as its title.
      EXPECT_EQ(shown.title, "Tessel");
      texts.push_back(shown.text);
    }
    return texts;
  }
  std::vector<std::string> warnings() {
    std::vector<std::string> lines;
    for (const auto& line : platform_->logger.lines()) {
      // Every log line the updater writes is expected under the update target, warnings or not.
      EXPECT_EQ(line.target, "desktop_lib::update");
      if (line.level == platform::LogLevel::warn) lines.push_back(line.message);
    }
    return lines;
  }
  bool downloaded(const std::string& version) {
    // The server's request log is never cleared, so this also sees requests from earlier cases in
    // the same test.
    const auto requests = server_.requests();
    return std::find(requests.begin(), requests.end(), "/files/tessel-" + version) !=
           requests.end();
  }

  // Static so that one set of keys and one certificate serve every test in the suite.
  static inline std::unique_ptr<testing::TempDir> folder_;
  static inline std::unique_ptr<testing::MinisignKeys> keys_;
  static inline std::unique_ptr<testing::MinisignKeys> other_keys_;
  static inline std::unique_ptr<testing::LoopbackCertificate> certificate_;

  std::unique_ptr<platform::fake::FakePlatform> platform_ =
      std::make_unique<platform::fake::FakePlatform>();
  // Trusts the loopback certificate alone.
  platform::posix::CurlHttpClient http_{certificate_->certificate_path()};
  testing::LoopbackServer server_;
  // Serves https with the loopback certificate, the only one http_ trusts.
  testing::LoopbackServer secure_server_{certificate_.get()};
  testing::ManualClock clock_;
  text::NativeTexts texts_{text::Language::english};
  // Outlives every updater a test makes, so what one updater leaves pending the next one sees.
  PendingUpdate pending_;
  std::vector<std::string> announced_;
  std::optional<std::string> announce_error_;
  int exits_ = 0;
  std::unique_ptr<Updater> updater_;  // last: its threads stop before the rest goes
};

TEST_F(UpdaterTest, NotConfiguredNoCheckRunsAndTheUserIsTold) {
  // Without a source the periodic checker never starts, and request_check answers only with a
  // dialog posted to the main thread.
  auto& updater = make_updater(std::nullopt);
  updater.start_periodic_checks();
  EXPECT_FALSE(updater.periodic_checks_running());
  updater.request_check();
  platform_->main.run_pending();
  EXPECT_EQ(dialog_texts(), std::vector<std::string>{"Updates aren't set up for this app yet."});
  // No check ran, so not even the manifest was requested.
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(UpdaterTest, NoNewerVersionIsSilentUnlessTheUserAsked) {
  // The running version, one equal to it, and downgrades: none is downloaded or offered.
  for (const std::string offered : {"3.6.0", "3.6.0+build.9", "3.6.0-rc.2", "3.5.9", "2.0.0"}) {
    publish(offered, "old bytes");
    // configured() destroys the previous updater first, so each offered version is checked by a
    // fresh one.
    auto& updater = configured();
    check(CheckKind::automatic);
    EXPECT_TRUE(dialog_texts().empty()) << offered;
    EXPECT_FALSE(downloaded(offered)) << offered;
    EXPECT_FALSE(updater.pending_version()) << offered;
    EXPECT_TRUE(announced_.empty()) << offered;
  }
  // The last manifest still offers 2.0.0; only the user-requested check reports being up to date.
  check(CheckKind::user_requested);
  EXPECT_EQ(dialog_texts(), std::vector<std::string>{"Up to date"});
  // With nothing pending, install_at_exit reaches the installer not at all.
  updater_->install_at_exit();
  EXPECT_TRUE(platform_->update_installer.installs.empty());
  EXPECT_TRUE(warnings().empty());
}

TEST_F(UpdaterTest, ANewerVersionIsDownloadedVerifiedAndAnnounced) {
  // The literal is split so the hex escape ends after 7f instead of also taking the E that
  // follows.
  const std::string bytes =
      "\x7f"
      "ELF new executable\0with nulls" +
      std::string(200'000, 'x');
  publish("3.7.0", bytes);
  auto& updater = configured();
  EXPECT_FALSE(updater.pending_version());
  // An automatic check announces the new version to the main window but shows no dialog.
  check(CheckKind::automatic);
  EXPECT_EQ(announced_, std::vector<std::string>{"3.7.0"});
  EXPECT_TRUE(dialog_texts().empty());
  // Until it is installed, every ask answers the same version.
  EXPECT_EQ(updater.pending_version(), "3.7.0");
  EXPECT_EQ(updater.pending_version(), "3.7.0");
  // The download is plain http here: allowed, with a warning.
  EXPECT_EQ(warnings(), std::vector<std::string>{"the update is downloaded without https: " +
                                                 server_.url("/files/tessel-3.7.0")});

  // Installs without a restart, so the exit count stays zero and nothing is left pending.
  updater.install_at_exit();
  ASSERT_EQ(platform_->update_installer.installs.size(), 1u);
  EXPECT_EQ(platform_->update_installer.installs[0].bytes, bytes);
  EXPECT_FALSE(platform_->update_installer.installs[0].restart);
  EXPECT_EQ(exits_, 0);
  EXPECT_FALSE(updater.pending_version());
}

TEST_F(UpdaterTest, TheUserChoosesBetweenRestartNowAndLater) {
  publish("3.7.0", "new");
  auto& updater = configured();
  // The fake dialog answers Later here, so the update stays pending and nothing is installed.
  check(CheckKind::user_requested);
  ASSERT_EQ(platform_->dialog_service.shown().size(), 1u);
  const auto question = platform_->dialog_service.shown()[0];
  EXPECT_EQ(question.text, "v3.7.0 is ready. Restart to update.");
  EXPECT_EQ(question.buttons, (std::vector<std::string>{"Restart now", "Later"}));
  EXPECT_EQ(announced_, std::vector<std::string>{"3.7.0"});
  EXPECT_EQ(updater.pending_version(), "3.7.0");  // Later
  EXPECT_TRUE(platform_->update_installer.installs.empty());

  platform_->dialog_service.answer_yes = true;
  // A second check downloads the same release again and replaces the pending copy; answering yes
  // this time installs it with a restart and counts one exit.
  check(CheckKind::user_requested);
  ASSERT_EQ(platform_->update_installer.installs.size(), 1u);
  EXPECT_EQ(platform_->update_installer.installs[0].bytes, "new");
  EXPECT_TRUE(platform_->update_installer.installs[0].restart);
  EXPECT_EQ(exits_, 1);
  EXPECT_FALSE(updater.pending_version());
}

TEST_F(UpdaterTest, RefusedDownloadsLeaveNothingPending) {
  const std::string bytes = "new executable";
  // Each case serves a file and signature that must be refused, with the start of the error the
  // check reports.
  const struct {
    std::string name;
    std::string served;
    std::string signature;
    std::string error;
  } cases[] = {
      {"changed file", bytes + "!", testing::base64(keys_->sign(bytes)),
       "the update's signature is not valid: the signature does not match the downloaded file"},
      {"wrong key", bytes, testing::base64(other_keys_->sign(bytes)),
       "the update's signature is not valid: the signature was made with key"},
      {"no signature", bytes, "", "the update's signature is unusable"},
  };
  for (const auto& [name, served, signature, error] : cases) {
    // Overwrites the previous case's manifest; the signature goes in exactly as given, the empty
    // one included.
    publish("3.7.0", served, signature);
    auto& updater = configured();
    check(CheckKind::automatic);
    // Both kinds run so the test can show that both log a failure while only the user's check
    // shows a dialog.
    check(CheckKind::user_requested);
    EXPECT_FALSE(updater.pending_version()) << name;
    EXPECT_TRUE(announced_.empty()) << name;
    const auto logged = warnings();
    ASSERT_EQ(logged.size(), 4u) << name;  // a download warning and a failure per check
    // logged[0] is the first check's plain-http download warning, so logged[1] is its failure.
    EXPECT_TRUE(logged[1].starts_with("update check failed: " + error)) << logged[1];
    const auto texts = dialog_texts();
    ASSERT_EQ(texts.size(), 1u) << name;  // only the user's check shows one
    EXPECT_TRUE(texts[0].starts_with("The update check failed: " + error)) << texts[0];
    // Nothing became pending, so installing at exit must not reach the installer.
    updater.install_at_exit();
    EXPECT_TRUE(platform_->update_installer.installs.empty()) << name;
    // A new platform keeps the log and dialog counts per case; pending_ is shared but stayed
    // empty.
    start_over();
  }
}

TEST_F(UpdaterTest, ServerAndAddressFailuresAreCheckFailures) {
  // Each case arranges the server or overrides the manifest address, then expects a text contained
  // in the single dialog.
  const struct {
    std::string name;
    std::function<void()> arrange;
    std::string manifest_url;
    std::string error;
  } cases[] = {
      {"no manifest", [] {}, "", "the update manifest answered HTTP 404"},
      {"manifest not JSON",
       [this] { server_.serve("/desktop/latest.json", "<html>maintenance</html>"); }, "",
       "the manifest is not JSON"},
      {"manifest 503", [this] { server_.serve("/desktop/latest.json", "{}", 503); }, "",
       "the update manifest answered HTTP 503"},
      {"download 500",
       [this] {
         publish("3.7.0", "new");
         // The manifest is published normally, then the download path is replaced with an HTTP 500
         // answer.
         server_.serve("/files/tessel-3.7.0", "", 500);
       },
       "", "the update download answered HTTP 500"},
      {"bad version",
       [this] {
         // A manifest that parses as JSON but whose version is not a semantic version.
         server_.serve("/desktop/latest.json", R"({"version": "latest", "url": "u",
                                                   "signature": "s"})");
       },
       "", "the update manifest's version is invalid: not a semantic version: latest"},
      {"bad manifest address", [] {}, "not a url", "the update manifest address not a url"},
      {"unreachable server", [] {}, "http://127.0.0.1:1/latest.json",
       "cannot fetch the update manifest: "},
  };
  for (const auto& [name, arrange, manifest_url, error] : cases) {
    // server_ keeps its routes across cases, so the manifest is reset to 404 first; the "no
    // manifest" case relies on exactly that.
    server_.serve("/desktop/latest.json", "", 404);
    arrange();
    auto update_source = source();
    // An empty override keeps the default address on the plain http server.
    if (!manifest_url.empty()) update_source.manifest_url = manifest_url;
    auto& updater = make_updater(update_source);
    check(CheckKind::user_requested);
    EXPECT_FALSE(updater.pending_version()) << name;
    const auto texts = dialog_texts();
    ASSERT_EQ(texts.size(), 1u) << name;
    // Matched by containment because the unreachable case adds the HTTP client's own error text
    // after the prefix.
    EXPECT_NE(texts[0].find(error), std::string::npos) << name << ": " << texts[0];
    start_over();
  }
}

// What a hostile or broken update server may try, each served for real: nothing becomes pending.
TEST_F(UpdaterTest, HostileServersAreRefused) {
  // 4000 bytes, above the 1000-byte download limit two of the cases set.
  const std::string bytes(4000, 'x');
  const auto manifest = [&](const std::string& url, const std::string& signature) {
    // The top-level form: the download's url and signature sit beside the version, not under a
    // platform entry.
    return nlohmann::json{{"version", "3.7.0"}, {"url", url}, {"signature", signature}}.dump();
  };
  const auto signature = testing::base64(keys_->sign(bytes, "tessel 3.7.0"));
  const struct {
    std::string name;
    std::function<void(UpdateSource&)> arrange;
    std::string error;
  } cases[] = {
      {"the manifest redirected from https to http",
       [&](UpdateSource& source) {
         server_.serve("/plain.json", manifest(server_.url("/files/x"), signature));
         // The https manifest address redirects to plain http, which the client must refuse rather
         // than follow.
         secure_server_.redirect("/latest.json", server_.url("/plain.json"));
         source.manifest_url = secure_server_.url("/latest.json");
       },
       "cannot fetch the update manifest: refused a redirect from https to another scheme"},
      {"the download redirected from https to http",
       [&](UpdateSource& source) {
         server_.serve("/files/x", bytes);
         secure_server_.redirect("/files/x", server_.url("/files/x"));
         // The manifest itself comes over https, so only the download's redirect is under test.
         secure_server_.serve("/latest.json", manifest(secure_server_.url("/files/x"), signature));
         source.manifest_url = secure_server_.url("/latest.json");
       },
       "cannot fetch the update download: refused a redirect from https to another scheme"},
      {"a download longer than the limit, announced",
       [&](UpdateSource& source) {
         secure_server_.serve("/files/x", bytes);
         secure_server_.serve("/latest.json", manifest(secure_server_.url("/files/x"), signature));
         source.manifest_url = secure_server_.url("/latest.json");
         // 1000 bytes against a 4000-byte download whose length the server announces in advance.
         source.max_download_bytes = 1000;
       },
       "cannot fetch the update download: the answer is longer than 1000 bytes"},
      {"a download longer than the limit, unannounced",
       [&](UpdateSource& source) {
         // Sent in chunks with no length announced, so the limit has to hold while the answer is
         // being read.
         server_.serve_unannounced("/files/x", bytes);
         server_.serve("/latest.json", manifest(server_.url("/files/x"), signature));
         source.manifest_url = server_.url("/latest.json");
         source.max_download_bytes = 1000;
       },
       "cannot fetch the update download: the answer is longer than 1000 bytes"},
      {"a manifest longer than the limit",
       [&](UpdateSource& source) {
         server_.serve_unannounced(
             "/latest.json",
             nlohmann::json{{"version", "3.7.0"}, {"notes", std::string(2 << 20, 'n')}}.dump());
         source.manifest_url = server_.url("/latest.json");
       },
       "cannot fetch the update manifest: the answer is longer than 1048576 bytes"},
      {"a signed release offered as another version",
       [&](UpdateSource& source) {
         server_.serve("/files/x", bytes);
         server_.serve("/latest.json",
                       manifest(server_.url("/files/x"),
                                testing::base64(keys_->sign(bytes, "tessel 3.6.9"))));
         source.manifest_url = server_.url("/latest.json");
       },
       "the update's signature is for another version: its trusted comment \"tessel 3.6.9\" "
       "does not name 3.7.0"},
  };
  for (const auto& [name, arrange, error] : cases) {
    auto update_source = source();
    // Each case edits its own copy of the source before the updater is made from it.
    arrange(update_source);
    auto& updater = make_updater(update_source);
    check(CheckKind::user_requested);
    EXPECT_FALSE(updater.pending_version()) << name;
    EXPECT_TRUE(announced_.empty()) << name;
    const auto texts = dialog_texts();
    ASSERT_EQ(texts.size(), 1u) << name;
    EXPECT_NE(texts[0].find(error), std::string::npos) << name << ": " << texts[0];
    start_over();
  }
}

TEST_F(UpdaterTest, ACheckWhilePendingReplacesTheDownload) {
  publish("3.7.0", "first");
  auto& updater = configured();
  check(CheckKind::automatic);
  // The same version published again is downloaded again, replaces the pending copy and is
  // announced again.
  publish("3.7.0", "first, again");
  check(CheckKind::automatic);
  publish("3.8.0", "second");
  check(CheckKind::automatic);
  // One announcement per successful check, repeats included.
  EXPECT_EQ(announced_, (std::vector<std::string>{"3.7.0", "3.7.0", "3.8.0"}));
  EXPECT_EQ(updater.pending_version(), "3.8.0");
  updater.install_at_exit();
  ASSERT_EQ(platform_->update_installer.installs.size(), 1u);
  // Only the last download is installed; the earlier ones were replaced.
  EXPECT_EQ(platform_->update_installer.installs[0].bytes, "second");
}

TEST_F(UpdaterTest, ManifestFormsAndAddressPlaceholders) {
  // Top-level download, a raw four-line signature and a legacy one, at an address built from
  // placeholders.
  const auto manifest_path = "/3.6.0/linux/x86_64/executable/latest.json";
  // Unlike publish, the signature below is minisign's raw signature file text, not base64, and
  // made in legacy mode.
  server_.serve("/files/top", "top-level");
  server_.serve(manifest_path,
                nlohmann::json{{"version", "4.0.0-beta.1"},
                               {"url", server_.url("/files/top")},
                               {"signature", keys_->sign("top-level", "tessel 4.0.0-beta.1", true)}}
                    .dump());
  auto& updater =
      make_updater(source("/{{current_version}}/{{target}}/{{arch}}/{{bundle_type}}/latest.json"));
  check(CheckKind::automatic);
  // The prerelease 4.0.0-beta.1 still ranks above 3.6.0, so it becomes pending.
  EXPECT_EQ(updater.pending_version(), "4.0.0-beta.1");
}

TEST_F(UpdaterTest, UndeliveredEventsAndFailedInstallsAreLogged) {
  publish("3.7.0", "new");
  // The announcement fails, yet the download stays pending; the failure is only logged.
  announce_error_ = "the main window does not exist yet";
  auto& updater = configured();
  check(CheckKind::automatic);
  EXPECT_EQ(platform_->logger.count("the update button could not be told: the main window does "
                                    "not exist yet"),
            1u);
  EXPECT_EQ(updater.pending_version(), "3.7.0");

  platform_->update_installer.failure = "disk full";
  // install() with a failing installer logs the error and does not exit.
  updater.install();
  EXPECT_EQ(platform_->logger.count("update install failed: disk full"), 1u);
  EXPECT_EQ(exits_, 0);
  EXPECT_FALSE(updater.pending_version());  // the next check downloads it again
}

TEST_F(UpdaterTest, CommandsAnswerNullAndThePendingVersion) {
  // A dispatcher of its own, holding only the update commands.
  commands::Dispatcher dispatcher;
  auto& updater = configured();
  register_update_commands(dispatcher, updater);
  auto call = [&](const std::string& name) {
    platform::BridgeAnswer answer;
    dispatcher.dispatch(name, nlohmann::json::object(),
                        [&](platform::BridgeAnswer given) { answer = std::move(given); });
    EXPECT_TRUE(answer.ok) << name << ": " << answer.text;
    return answer.text;
  };
  // Nothing pending yet, so the version answers null.
  EXPECT_EQ(call("update_pending"), "null");
  // Installing with nothing pending answers null and does nothing else.
  EXPECT_EQ(call("update_install"), "null");
  EXPECT_TRUE(platform_->update_installer.installs.empty());
  EXPECT_EQ(exits_, 0);

  publish("3.7.0", "new");
  EXPECT_EQ(call("update_check"), "null");       // answers at once; the check runs on a worker
  // Waits for the one task the worker's check posts to the main thread, here the restart question,
  // which is answered Later.
  ASSERT_TRUE(platform_->main.run_one(30'000));  // the question the check posted
  EXPECT_EQ(call("update_pending"), "\"3.7.0\"");
  // The command installs directly with a restart, whatever the dialog answered.
  EXPECT_EQ(call("update_install"), "null");
  ASSERT_EQ(platform_->update_installer.installs.size(), 1u);
  EXPECT_TRUE(platform_->update_installer.installs[0].restart);
  EXPECT_EQ(exits_, 1);
  // The install took the update out, so nothing is pending any more.
  EXPECT_EQ(call("update_pending"), "null");
}

}  // namespace
}  // namespace tessel::update
