/*
 * Tests the Chromium bookmarks reader: a fixture profile read from disk, hand-written documents
 * that probe root order, item shapes and repeated keys, the date_added conversion, the web-address
 * filter, read and parse failures, and very deep nesting. Expected entries are compared whole, or
 * flattened to "folder/.../title url" strings so that order and folder paths show in one list.
 */
#include "bookmarks/chromium_bookmarks.h"

#include <gtest/gtest.h>

#include "bookmarks/bookmarks_fixtures.h"
#include "bookmarks/web_address.h"

namespace tessel::bookmarks {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A profile tree under the source directory; its Default profile's Bookmarks file feeds the first
// test.
const fs::path kChromeUserData =
    fs::path(TESSEL_SOURCE_DIR) /
    "host/bookmarks/testdata/home/LocalAppData/Google/Chrome/User Data";

// Its browser and name match what entry() puts on every expected entry, so whole-entry comparisons
// hold; each test sets the store path itself.
const Profile kProfile{"chrome", "Person 1", StoreKind::chromium, "Bookmarks"};

BookmarkEntry entry(std::string url, std::string title, std::vector<std::string> folders,
                    std::optional<std::int64_t> added_at) {
  return {std::move(url), std::move(title), std::move(folders), added_at, "chrome", "Person 1"};
}

TEST(ChromiumBookmarks, ReadsAProfileDepthFirstBelowEachRootKeepingOnlyWebAddresses) {
  auto profile = kProfile;
  profile.store = kChromeUserData / "Default" / "Bookmarks";
  const auto read = read_chromium_profile(profile);
  ASSERT_TRUE(read) << read.error();
  // The dates are the fixture's microseconds since 1601 turned into milliseconds since 1970:
  // 13300000000000000 gives 13300000000000 ms, less 11644473600000, which is 1655526400000.
  const std::vector<BookmarkEntry> expected{
      entry("https://docs.example.org/start", "Project docs", {}, 1'655'526'400'000),
      entry("https://blog.example.net/posts/42", "Long read", {"Reading"}, 1'665'526'400'000),
      entry("http://papers.example.edu/p.pdf", "Paper", {"Reading", "Later"}, std::nullopt),
      // file: and chrome: addresses between them are left out.
      entry("HTTPS://Example.COM/Path", "Shouting", {}, std::nullopt),
      entry("https://food.example.com/recipes", "Recipes", {}, 1'655'526'399'999),
      entry("https://maps.example.com/", "Maps", {}, std::nullopt),
  };
  EXPECT_EQ(read.value(), expected);
}

// Roots come out as bookmark_bar, custom, synced: no_children has no list and not_an_object is an
// array, so both add nothing.
TEST(ChromiumBookmarks, RootsGoInKeyOrderAndItemsOfAnotherShapeArePassedOver) {
  const std::string document = R"({"roots": {
    "synced": {"children": [{"type": "url", "name": "S", "url": "https://s.example/"}]},
    "bookmark_bar": {"type": "folder", "children": [
      7, null, "text", {"name": "no type", "url": "https://x.example/"},
      {"type": "folder", "name": "No children", "url": "https://y.example/"},
      {"type": "folder", "name": "Kids", "children": {"not": "an array"}},
      {"type": "url", "url": 42},
      {"type": "url", "url": "https://unnamed.example/", "name": 5},
      {"type": "folder", "name": "A", "children": [
        {"type": "folder", "name": "B", "children": []},
        {"type": "url", "name": "in A", "url": "https://a.example/"}]},
      {"type": "url", "name": "after A", "url": "https://b.example/", "date_added": [1]}]},
    "no_children": {"name": "x"},
    "not_an_object": [1, 2],
    "custom": {"children": [{"type": "url", "name": "C", "url": "https://c.example/"}]}
  }})";
  // In bookmark_bar the scalars, the untyped item, the folder with no list, the folder whose
  // children is an object and the url item with a numeric url all drop; the numeric name leaves an
  // empty title, the empty folder B adds nothing, and date_added [1] only leaves the date unset.
  std::vector<std::string> seen;
  const auto read = chromium_entries(document, kProfile);
  ASSERT_TRUE(read) << read.error();
  for (const auto& found : read.value()) {
    std::string folders;
    for (const auto& folder : found.folder_path) folders += folder + "/";
    seen.push_back(folders + found.title + " " + found.url);
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{" https://unnamed.example/", "A/in A https://a.example/",
                                      "after A https://b.example/", "C https://c.example/",
                                      "S https://s.example/"}));
  // A "roots" that is an array, and a top value that is no object, both parse yet give no entries.
  EXPECT_TRUE(chromium_entries(R"({"roots": []})", kProfile).value().empty());
  EXPECT_TRUE(chromium_entries("[1]", kProfile).value().empty());
}

// The file is walked as it is parsed: an item's keys come in any order, and a key given twice
// counts by its last value, as in the parsed document.
TEST(ChromiumBookmarks, KeysInAnyOrderAndRepeatedKeysReadAsTheParsedDocument) {
  const auto url = [](const std::string& name, const std::string& address) {
    return R"({"type": "url", "name": ")" + name + R"(", "url": ")" + address + R"("})";
  };
  // In order: keys after the list still name the folder; of two lists and two names the last of
  // each counts; a later "type": "url" makes the item a top-level bookmark titled F and drops its
  // inner entry; a later "children": 5 unlists the folder so its entry goes; a repeated root key
  // keeps the second root; a root replaced by 7 yields nothing.
  const struct {
    std::string roots;
    std::vector<std::string> seen;
  } cases[] = {
      {R"("r": {"children": [{"children": [{"url": "https://a.example/", "name": "A",
          "type": "url"}], "name": "F", "type": "folder"}]})",
       {"F/A https://a.example/"}},
      {R"("r": {"children": [{"type": "folder", "name": "X", "children": [)" +
           url("lost", "https://lost.example/") + R"(], "children": [)" +
           url("kept", "https://kept.example/") + R"(], "name": "Y"}]})",
       {"Y/kept https://kept.example/"}},
      {R"("r": {"children": [{"type": "folder", "name": "F", "children": [)" +
           url("inner", "https://inner.example/") +
           R"(], "type": "url", "url": "https://item.example/"}]})",
       {"F https://item.example/"}},
      {R"("r": {"children": [{"type": "folder", "children": [)" +
           url("gone", "https://gone.example/") + R"(], "children": 5}]})",
       {}},
      {R"("r": {"children": [)" + url("first", "https://1.example/") +
           R"(]}, "r": {"children": [)" + url("second", "https://2.example/") + "]}",
       {"second https://2.example/"}},
      {R"("r": {"children": [)" + url("a", "https://a.example/") + R"(]}, "r": 7)", {}},
  };
  // Each case becomes the whole "roots" object and is flattened as in the test above.
  for (const auto& [roots, seen] : cases) {
    SCOPED_TRACE(roots);
    std::vector<std::string> found;
    const auto read = chromium_entries(R"({"roots": {)" + roots + "}}", kProfile);
    ASSERT_TRUE(read) << read.error();
    for (const auto& entry : read.value()) {
      std::string folders;
      for (const auto& folder : entry.folder_path) folders += folder + "/";
      found.push_back(folders + entry.title + " " + entry.url);
    }
    EXPECT_EQ(found, seen);
  }
  // A later "roots" replaces an earlier one.
  EXPECT_TRUE(chromium_entries(R"({"roots": {"r": {"children": [)" +
                                   url("a", "https://a.example/") + R"(]}}, "roots": []})",
                               kProfile)
                  .value()
                  .empty());
}

// Only integers and decimal strings with at most a leading plus count, so 1.33e16, true and null
// give none; the largest unsigned 64-bit value is past the signed range, and "1" shows the shift
// alone after flooring to 0 ms.
TEST(ChromiumBookmarks, DateAddedCountsMicrosecondsSince1601) {
  const struct {
    json date_added;
    std::optional<std::int64_t> added_at;
  } cases[] = {
      {"13300000000000000", 1'655'526'400'000},
      {13'300'000'000'000'000, 1'655'526'400'000},
      {"+13300000000000000", 1'655'526'400'000},
      {"13300000000000999", 1'655'526'400'000},  // whole milliseconds, rounded down
      {"1", -11'644'473'600'000},
      {"0", std::nullopt},
      {0, std::nullopt},
      {"", std::nullopt},
      {"-5", std::nullopt},
      {"+-5", std::nullopt},
      {" 13300000000000000", std::nullopt},
      {"13300000000000000x", std::nullopt},
      {"99999999999999999999", std::nullopt},  // beyond 64 bits
      {18'446'744'073'709'551'615u, std::nullopt},
      {1.33e16, std::nullopt},
      {true, std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& [date_added, added_at] : cases) {
    EXPECT_EQ(chromium_added_at(date_added), added_at) << date_added.dump();
  }
}

TEST(ChromiumBookmarks, OnlyHttpAndHttpsAddressesAreKeptTrimmedWithTheirCase) {
  const struct {
    std::string address;
    std::optional<std::string> kept;
  } cases[] = {
      {"  HTTPS://Example.COM/Path", "HTTPS://Example.COM/Path"},
      {"\thttp://a.example/ \n", "http://a.example/"},
      {"Http://a.example", "Http://a.example"},
      {"https://", "https://"},
      {"file:///home/user/notes.txt", std::nullopt},
      {"chrome://settings/", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"place:sort=8", std::nullopt},
      {"http:/a.example", std::nullopt},
      {"httpx://a.example", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [address, kept] : cases) {
    const auto found = web_address(address);
    EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, kept) << address;
  }
}

// A folder, a missing path and a truncated document: the first two fail at reading with the
// system's text for errno, the last at parsing with the parser's exception message, each prefixed
// by the verb and the path.
TEST(ChromiumBookmarks, AFileThatCannotBeReadOrParsedFailsNamingIt) {
  const fixtures::ScratchFolder scratch;
  const auto folder = scratch.path() / "Bookmarks";
  fs::create_directory(folder);
  const auto garbage = scratch.path() / "Garbage";
  fixtures::write_file(garbage, R"({"roots": {"bookmark_bar": )");
  const struct {
    fs::path store;
    std::string failure_start;
  } cases[] = {
      {folder, "read " + folder.string() + ": Is a directory"},
      {scratch.path() / "Missing",
       "read " + (scratch.path() / "Missing").string() + ": No such file or directory"},
      {garbage, "parse " + garbage.string() + ": [json.exception.parse_error"},
  };
  for (const auto& [store, failure_start] : cases) {
    auto profile = kProfile;
    profile.store = store;
    const auto read = read_chromium_profile(profile);
    ASSERT_FALSE(read) << store;
    EXPECT_TRUE(read.error().starts_with(failure_start)) << read.error();
  }
}

// The walker keeps its own frame stack and entries() climbs folder nodes in a loop, so 100000
// levels, each an object and a list, are walked; the one bookmark's folder path then holds one "f"
// per level.
TEST(ChromiumBookmarks, DeeplyNestedFoldersDoNotExhaustTheStack) {
  constexpr int kDepth = 100'000;
  std::string text = R"({"roots": {"other": {"children": [)";
  for (int i = 0; i < kDepth; ++i) text += R"({"type": "folder", "name": "f", "children": [)";
  text += R"({"type": "url", "name": "deep", "url": "https://deep.example/"})";
  for (int i = 0; i < kDepth; ++i) text += "]}";
  text += "]}}}";
  const auto found = chromium_entries(text, kProfile).value();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].folder_path.size(), static_cast<std::size_t>(kDepth));
}

}  // namespace
}  // namespace tessel::bookmarks
