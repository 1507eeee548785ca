/*
 * Tests reading Firefox bookmarks from a copy of places.sqlite and its write-ahead log, how each
 * failure is reported, and the folder climb that builds each entry's folder path. The fixture
 * builds a real places database in a scratch folder, reads it through read_firefox_profile with a
 * fake log, then checks the result, the untouched live files, the emptied temporary root and the
 * silent log. The climb test feeds hand-built rows straight to firefox_entries, with no database
 * involved.
 */
#include "bookmarks/firefox_profile.h"

#include <gtest/gtest.h>

#include "bookmarks/bookmarks_fixtures.h"
#include "bookmarks/firefox_entries.h"
#include "platform/fake/fake_platform.h"

namespace tessel::bookmarks {
namespace {

namespace fs = std::filesystem;
using fixtures::PlacesDatabase;

// Builds an expected entry with the browser and profile name that read() passes, so that only the
// URL, title, folders and date differ between cases.
BookmarkEntry entry(std::string url, std::string title, std::vector<std::string> folders,
                    std::optional<std::int64_t> added_at) {
  return {std::move(url), std::move(title), std::move(folders),
          added_at,       "firefox",        "default-release"};
}

// An empty temporary root shows that the private folder made for the copy was removed, whether the
// read succeeded or failed.
bool is_empty_folder(const fs::path& folder) {
  return fs::is_empty(folder);
}

// The members are initialised in declaration order, so scratch_ exists before the paths built from
// it, and the constructor body can create temp_root_ under it.
class FirefoxProfile : public testing::Test {
 protected:
  FirefoxProfile() { fs::create_directory(temp_root_); }

  // Reads `store` as the "default-release" Firefox profile, with the copies made under temp_root_.
  Result<std::vector<BookmarkEntry>> read(const fs::path& store) {
    return read_firefox_profile({"firefox", "default-release", StoreKind::firefox, store},
                                temp_root_, log_);
  }

  fixtures::ScratchFolder scratch_;
  const fs::path profile_ = scratch_.path() / "Profiles" / "x1y2z3w4.default-release";
  const fs::path store_ = profile_ / "places.sqlite";
  const fs::path temp_root_ = scratch_.path() / "tmp";
  // The journal is declared before the log because the log is built on it and must not outlive it.
  platform::fake::Journal journal_;
  platform::fake::FakeLog log_{journal_};
};

// Covers what the expected list shows: titles, URLs and folder names are trimmed, and a missing
// bookmark title falls back to the place title. Separators, tags, place: and javascript: URLs are
// left out, and a non-http scheme in capitals is kept. Dates in microseconds become milliseconds
// (3'000 becomes 3), while 0 and -5 give no date.
TEST_F(FirefoxProfile, ReadsTheDatabaseOfARunningBrowserWithoutTouchingIt) {
  PlacesDatabase places(store_);
  using fixtures::kMenu, fixtures::kMobile, fixtures::kToolbar, fixtures::kUnfiled;
  places.bookmark(kToolbar, "https://toolbar.example.com/", "  On the toolbar ",
                  1'655'526'400'000'123);
  const auto news = places.folder(kToolbar, " News ");
  places.bookmark(news, "https://news.example.com/daily", std::nullopt, 1'655'526'400'000'000,
                  " Daily News ");
  places.separator(kToolbar);
  places.bookmark(news, "https://news.example.com/weekly", "  ", 0, "");
  const auto work = places.folder(kMenu, "Work");
  const auto projects = places.folder(work, "Projects");
  places.bookmark(projects, "HTTP://tracker.example.com/", "Tracker", -5);
  places.bookmark(kMenu, "place:parent=toolbar_____&sort=12", "Recently bookmarked", 1);
  places.bookmark(kMenu, "javascript:void(0)", "Bookmarklet", 1);
  places.bookmark(kUnfiled, "  https://unfiled.example.org/ ", "Unfiled", 1'000);
  places.bookmark(kMobile, "http://m.example.com/", "On the phone", 2'000);
  places.tag("reading", "https://news.example.com/daily");
  places.checkpoint();
  // Written after the last checkpoint: only the write-ahead log holds it.
  places.bookmark(kUnfiled, "https://wal-only.example.com/", "Only in the log", 3'000);
  // Without a non-empty log, the last bookmark could sit in the main file and the test would not
  // prove that the log is copied too.
  ASSERT_GT(fs::file_size(store_.string() + "-wal"), 0u);
  // Snapshots of the live files, compared after the read to show that the read never wrote to
  // either of them.
  const auto live_database = fixtures::file_bytes(store_);
  const auto live_log = fixtures::file_bytes(store_.string() + "-wal");

  const auto read = this->read(store_);

  ASSERT_TRUE(read) << read.error();
  // By parent, then position: menu (2), toolbar (3), unfiled (5), mobile (6), then the folders.
  const std::vector<BookmarkEntry> expected{
      entry("https://toolbar.example.com/", "On the toolbar", {}, 1'655'526'400'000),
      entry("https://unfiled.example.org/", "Unfiled", {}, 1),
      entry("https://wal-only.example.com/", "Only in the log", {}, 3),
      entry("http://m.example.com/", "On the phone", {}, 2),
      entry("https://news.example.com/daily", "Daily News", {"News"}, 1'655'526'400'000),
      entry("https://news.example.com/weekly", "", {"News"}, std::nullopt),
      entry("HTTP://tracker.example.com/", "Tracker", {"Work", "Projects"}, std::nullopt),
  };
  EXPECT_EQ(read.value(), expected);
  EXPECT_EQ(fixtures::file_bytes(store_), live_database);
  EXPECT_EQ(fixtures::file_bytes(store_.string() + "-wal"), live_log);
  EXPECT_TRUE(is_empty_folder(temp_root_));
  // No log lines means that removing the temporary folder raised no warning.
  EXPECT_TRUE(log_.lines().empty());
}

// Each case fails at a different step: the query (a file of junk, a schema without moz_bookmarks),
// the copy (the store is a folder), or the temporary folder (the root is a plain file, or there is
// no root at all). The live store is created first so that its two cases can only fail at the
// temporary-folder step.
TEST_F(FirefoxProfile, EachFailureNamesItsStepAndLeavesNoTemporaryFolder) {
  const auto not_a_database = scratch_.path() / "garbage" / "places.sqlite";
  fixtures::write_file(not_a_database, std::string(4096, 'x'));
  const auto other_schema = scratch_.path() / "other" / "places.sqlite";
  PlacesDatabase(other_schema).exec("DROP TABLE moz_bookmarks");
  const auto folder_store = scratch_.path() / "folder" / "places.sqlite";
  fs::create_directories(folder_store);
  const auto file_as_temp_root = scratch_.path() / "plain-file";
  fixtures::write_file(file_as_temp_root, "");
  PlacesDatabase(store_).checkpoint();

  const struct {
    fs::path store;
    Result<fs::path> temp_root;
    std::string failure_start;
  } cases[] = {
      {not_a_database, temp_root_, "query places: file is not a database"},
      {other_schema, temp_root_, "query places: no such table: moz_bookmarks"},
      {folder_store, temp_root_, "copy " + folder_store.string() + ": "},
      {store_, file_as_temp_root, "temp dir: Not a directory"},
      {store_, Failure{"no temporary folder"}, "temp dir: no temporary folder"},
  };
  // The empty temp_root_ is checked after every case, including those that use another root, so no
  // case may leave a folder behind.
  for (const auto& [store, temp_root, failure_start] : cases) {
    const auto read = read_firefox_profile(
        {"firefox", "default-release", StoreKind::firefox, store}, temp_root, log_);
    ASSERT_FALSE(read) << failure_start;
    EXPECT_TRUE(read.error().starts_with(failure_start)) << read.error();
    EXPECT_TRUE(is_empty_folder(temp_root_)) << failure_start;
  }
}

// Row 11 lies under a tag, which is under the tags folder, so it is dropped. Folder 20 is its own
// parent and folder 30's parent is missing, yet both still yield entries. Seventy nested folders
// F0 to F69 lie under the toolbar, with id 100+depth and parent 99+depth, and the deepest bookmark
// sits under id 169 (F69).
TEST(FirefoxFolderClimb, StopsAtTheBrowserFoldersDropsTagsAndEndsOnBadParents) {
  const auto row = [](std::int64_t id, std::int64_t parent, std::string title, std::string guid,
                      std::optional<std::string> url = std::nullopt) {
    return PlacesRow{id, parent, std::move(title), 1, std::move(guid), std::move(url), ""};
  };
  std::vector<PlacesRow> rows{
      row(1, 0, "", "root________"),
      row(3, 1, "toolbar", "toolbar_____"),
      row(4, 1, "tags", "tags________"),
      row(10, 4, "a tag", "tag000000001"),
      row(11, 10, "", "bm0000000011", "https://tagged.example/"),
      row(20, 20, "Loop", "loop00000020"),  // its own parent
      row(21, 20, "in a loop", "bm0000000021", "https://loop.example/"),
      row(30, 999, "Orphans", "orph00000030"),  // a parent that is not there
      row(31, 30, "orphan", "bm0000000031", "https://orphan.example/"),
  };
  // 70 folders, each inside the one before, below the toolbar.
  for (std::int64_t depth = 0; depth < 70; ++depth) {
    rows.push_back(row(100 + depth, depth == 0 ? 3 : 99 + depth, "F" + std::to_string(depth),
                       "deep" + std::to_string(100 + depth)));
  }
  rows.push_back(row(500, 169, "deepest", "bm0000000500", "https://deep.example/"));

  const auto found = firefox_entries(rows, {"firefox", "p", StoreKind::firefox, "places.sqlite"});

  // Only the loop, orphan and deep bookmarks remain: the tagged row is gone and folders carry no
  // URL.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].url, "https://loop.example/");
  // The self-parented folder is climbed until the 64-folder limit, giving 64 copies of its name
  // rather than an endless loop.
  EXPECT_EQ(found[0].folder_path, std::vector<std::string>(64, "Loop"));
  EXPECT_EQ(found[1].url, "https://orphan.example/");
  EXPECT_EQ(found[1].folder_path, std::vector<std::string>{"Orphans"});
  EXPECT_EQ(found[2].url, "https://deep.example/");
  ASSERT_EQ(found[2].folder_path.size(), 64u);  // the 64 nearest folders, outermost first
  // Seventy folders cut to the nearest 64 leave F6 to F69, so F0 to F5, the ones nearest the
  // toolbar, are dropped.
  EXPECT_EQ(found[2].folder_path.front(), "F6");
  EXPECT_EQ(found[2].folder_path.back(), "F69");
}

}  // namespace
}  // namespace tessel::bookmarks
