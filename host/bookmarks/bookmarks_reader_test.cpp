/*
 * Tests that copy a committed home of Chromium-family profiles into a scratch folder, add two
 * Firefox places databases, and read them. They read through read_bookmarks or the bookmarks_read
 * command and check profile order, warnings for skipped profiles, an empty home, the answering
 * thread and the exact JSON. They also check that no file under the home changes and that the temp
 * root is left empty.
 */
#include "bookmarks/bookmarks_reader.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <thread>

#include "bookmarks/bookmarks_commands.h"
#include "bookmarks/bookmarks_fixtures.h"
#include "platform/fake/fake_platform.h"

namespace tessel::bookmarks {
namespace {

namespace fs = std::filesystem;

// The committed Chromium profiles, plus two Firefox profiles made as the browser makes them.
class BrowserHome : public testing::Test {
 protected:
  BrowserHome() {
    // Copied rather than read in place, so a test may break a profile without touching the
    // committed files.
    fs::copy(fs::path(TESSEL_SOURCE_DIR) / "host/bookmarks/testdata/home", home(),
             fs::copy_options::recursive);
    fs::create_directory(temp_root_);
    // Each PlacesDatabase closes when the constructor ends, releasing its exclusive lock before
    // any test reads.
    fixtures::PlacesDatabase release(firefox_profile("k3j2h1g0.default-release"));
    // 1'000'000 microseconds comes back as addedAt 1000 in the JSON test. The plain profile's 0
    // comes back as null.
    release.bookmark(fixtures::kToolbar, "https://firefox.example.com/", "Fox", 1'000'000);
    fixtures::PlacesDatabase plain(firefox_profile("plain"));
    plain.bookmark(fixtures::kMobile, "https://plain.example.com/", "Plain", 0);
  }

  fs::path home() const { return scratch_.path() / "home"; }
  fs::path firefox_profile(const std::string& folder) const {
    return home() / "AppData/Mozilla/Firefox/Profiles" / folder / "places.sqlite";
  }

  std::vector<BookmarkEntry> read(const BrowserFilter& browsers = std::nullopt) {
    platform::fake::FakeSystemInfo system;
    // The reader is pointed at the scratch home through the fake system's environment, not at the
    // real user's folders.
    system.environment["TESSEL_BOOKMARKS_HOME"] = home().string();
    return read_bookmarks(user_folders(system), browsers, temp_root_, log_);
  }

  // Every file under the home, by path: the browsers' files must read the same after a read.
  std::map<fs::path, std::string> home_files() const {
    std::map<fs::path, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(home())) {
      if (item.is_regular_file()) files[item.path()] = fixtures::file_bytes(item.path());
    }
    return files;
  }

  static std::vector<std::string> summary(const std::vector<BookmarkEntry>& entries) {
    std::vector<std::string> lines;
    for (const auto& entry : entries) {
      lines.push_back(entry.browser + "/" + entry.profile + " " + entry.url);
    }
    return lines;
  }

  fixtures::ScratchFolder scratch_;
  // Declared after scratch_, so it is built from an existing path. Members initialise in
  // declaration order.
  const fs::path temp_root_ = scratch_.path() / "tmp";
  platform::fake::Journal journal_;
  platform::fake::FakeLog log_{journal_};
};

TEST_F(BrowserHome, ReadsEveryProfileInBrowserOrderAndChangesNoFileOfThem) {
  const auto before = home_files();
  // Chromium-family browsers come first, then the two Firefox profiles: thirteen entries in all.
  EXPECT_EQ(summary(read()), (std::vector<std::string>{
                                 "chrome/Person 1 https://docs.example.org/start",
                                 "chrome/Person 1 https://blog.example.net/posts/42",
                                 "chrome/Person 1 http://papers.example.edu/p.pdf",
                                 "chrome/Person 1 HTTPS://Example.COM/Path",
                                 "chrome/Person 1 https://food.example.com/recipes",
                                 "chrome/Person 1 https://maps.example.com/",
                                 "chrome/Work https://wiki.example.com/",
                                 "edge/Default https://news.example.com/edge",
                                 "edge/Default https://workspace.example.com/",
                                 "brave/Profile 1 https://search.example.com/",
                                 "arc/Arc Home https://pinned.example.com/",
                                 "firefox/default-release https://firefox.example.com/",
                                 "firefox/plain https://plain.example.com/",
                             }));
  EXPECT_TRUE(log_.lines().empty());
  // The Firefox reads use temp_root and must take away whatever they put there.
  EXPECT_TRUE(fs::is_empty(temp_root_));
  // Comparing every byte catches a read that rewrote a WAL or checkpointed a database.
  EXPECT_EQ(home_files(), before);
}

TEST_F(BrowserHome, AProfileThatCannotBeReadIsSkippedWithAWarningAndTheOthersAreRead) {
  const auto work = home() / "LocalAppData/Google/Chrome/User Data/Profile 1/Bookmarks";
  // Profile 1's Bookmarks file becomes a folder, and plain's database becomes text. That drops one
  // entry each: 13 − 2 = 11.
  fs::remove(work);
  fs::create_directory(work);
  const auto plain = firefox_profile("plain");
  fixtures::write_file(plain, "not a database, whatever the name says");

  const auto lines = summary(read());

  EXPECT_EQ(lines.size(), 11u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "chrome/Work https://wiki.example.com/"), 0);
  EXPECT_EQ(lines.back(), "firefox/default-release https://firefox.example.com/");
  const auto logged = log_.lines();
  ASSERT_EQ(logged.size(), 2u);
  for (const auto& line : logged) {
    EXPECT_EQ(line.level, platform::LogLevel::warn);
    EXPECT_EQ(line.target, "desktop_lib::bookmarks");
  }
  // The warnings follow profile order, so the Chrome failure is logged before the Firefox one.
  EXPECT_EQ(logged[0].message,
            "bookmarks: skipped a profile: read " + work.string() + ": Is a directory");
  EXPECT_EQ(logged[1].message,
            "bookmarks: skipped a profile: query places: file is not a database");
  EXPECT_TRUE(fs::is_empty(temp_root_));
}

TEST_F(BrowserHome, AnEmptyHomeAnswersNothingAndLogsNothing) {
  fs::remove_all(home());
  fs::create_directory(home());
  EXPECT_TRUE(read().empty());
  EXPECT_EQ(entries_json(read()), "[]");
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(BrowserHome, BookmarksReadAnswersFromAWorkerThreadWithKeysInTheClientsOrder) {
  platform::fake::FakeSystemInfo system;
  system.environment["TESSEL_BOOKMARKS_HOME"] = home().string();
  commands::Dispatcher dispatcher;
  register_bookmarks_commands(dispatcher, system, log_);

  const auto call = [&](const nlohmann::json& args) {
    std::promise<std::pair<platform::BridgeAnswer, std::thread::id>> answered;
    dispatcher.dispatch("bookmarks_read", args, [&answered](platform::BridgeAnswer answer) {
      answered.set_value({std::move(answer), std::this_thread::get_id()});
    });
    return answered.get_future().get();
  };

  // Filtering to firefox leaves only the two Firefox entries, with empty folder paths.
  const auto [firefox_only, thread] = call({{"browsers", {"firefox"}}});
  EXPECT_NE(thread, std::this_thread::get_id());
  ASSERT_TRUE(firefox_only.ok) << firefox_only.text;
  EXPECT_EQ(firefox_only.text,
            R"([{"url":"https://firefox.example.com/","title":"Fox","folderPath":[],)"
            R"("addedAt":1000,"browser":"firefox","profile":"default-release"},)"
            R"({"url":"https://plain.example.com/","title":"Plain","folderPath":[],)"
            R"("addedAt":null,"browser":"firefox","profile":"plain"}])");

  // A null browsers key and a missing one both give all 13 entries.
  EXPECT_EQ(nlohmann::json::parse(call({{"browsers", nullptr}}).first.text).size(), 13u);
  EXPECT_EQ(nlohmann::json::parse(call(nlohmann::json::object()).first.text).size(), 13u);
  // A non-string name refuses the whole call, so no entries are read.
  const auto refused = call({{"browsers", {"firefox", 3}}}).first;
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.text,
            "invalid args for command bookmarks_read: key browsers: every browser name must be "
            "a string");
}

// 0xFF, and 0xC3 with no byte after it, are not UTF-8. Each becomes U+FFFD, written EF BF BD, and
// the rest of the answer survives.
TEST(BookmarkAnswer, TextThatIsNotUtf8DoesNotSinkTheAnswer) {
  const std::vector<BookmarkEntry> entries{
      {"https://a.example/", "bad \xFF byte", {"\xC3"}, std::nullopt, "firefox", "p"}};
  EXPECT_EQ(entries_json(entries),
            "[{\"url\":\"https://a.example/\",\"title\":\"bad \xEF\xBF\xBD byte\","
            "\"folderPath\":[\"\xEF\xBF\xBD\"],\"addedAt\":null,\"browser\":\"firefox\","
            "\"profile\":\"p\"}]");
}

}  // namespace
}  // namespace tessel::bookmarks
