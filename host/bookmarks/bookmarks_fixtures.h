/*
 * Fixtures that make browser bookmark stores. ScratchFolder holds the files and deletes them with
 * itself. PlacesDatabase writes Firefox rows through plain SQL and hands out ids and positions
 * itself, counting from the schema's six built-in rows. generated_chromium_bookmarks builds a
 * Chromium document in memory, and fill_places fills a places database with a large tree in one
 * transaction.
 */
#pragma once

// Browser profiles built the way the browsers build them, for the tests and the benchmark.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace tessel::bookmarks::fixtures {

namespace fs = std::filesystem;

// A folder of its own below the system's temporary folder, gone with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    // Two draws from random_device make the name, so concurrent test runs are unlikely to share a
    // folder.
    path_ = fs::temp_directory_path() /
            ("tessel-bookmarks-test-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    // The error_code form keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void write_file(const fs::path& file, const std::string& content) {
  // Parent folders are created first, so a test can write a file deep in a home that does not
  // exist yet.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

inline std::string file_bytes(const fs::path& file) {
  std::ifstream input(file, std::ios::binary);
  // Reads the file as raw bytes, with no newline translation, so before-and-after comparisons are
  // exact.
  return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

// The tables the browser keeps bookmarks in, as its own schema creates them.
inline constexpr const char* kPlacesSchema = R"sql(
PRAGMA user_version = 78;
CREATE TABLE moz_origins ( id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL,
  frecency INTEGER NOT NULL, recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER,
  recalc_alt_frecency INTEGER NOT NULL DEFAULT 0, UNIQUE (prefix, host) );
CREATE TABLE moz_places (   id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
  rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,
  typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER ,
  guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL ,
  description TEXT, preview_image_url TEXT, site_name TEXT,
  origin_id INTEGER REFERENCES moz_origins(id), recalc_frecency INTEGER NOT NULL DEFAULT 0,
  alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0);
CREATE TABLE moz_bookmarks (  id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
  parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT,
  dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0,
  syncChangeCounter INTEGER NOT NULL DEFAULT 1);
CREATE INDEX moz_places_url_hashindex ON moz_places (url_hash);
CREATE INDEX moz_places_hostindex ON moz_places (rev_host);
CREATE INDEX moz_places_visitcount ON moz_places (visit_count);
CREATE INDEX moz_places_frecencyindex ON moz_places (frecency);
CREATE INDEX moz_places_lastvisitdateindex ON moz_places (last_visit_date);
CREATE UNIQUE INDEX moz_places_guid_uniqueindex ON moz_places (guid);
CREATE INDEX moz_places_originidindex ON moz_places (origin_id);
CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type);
CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position);
CREATE INDEX moz_bookmarks_itemlastmodifiedindex ON moz_bookmarks (fk, lastModified);
CREATE INDEX moz_bookmarks_dateaddedindex ON moz_bookmarks (dateAdded);
CREATE UNIQUE INDEX moz_bookmarks_guid_uniqueindex ON moz_bookmarks (guid);
INSERT INTO moz_bookmarks (id, type, parent, position, title, dateAdded, lastModified, guid)
VALUES (1, 2, 0, 0, '', 1600000000000000, 1600000000000000, 'root________'),
       (2, 2, 1, 0, 'menu', 1600000000000000, 1600000000000000, 'menu________'),
       (3, 2, 1, 1, 'toolbar', 1600000000000000, 1600000000000000, 'toolbar_____'),
       (4, 2, 1, 2, 'tags', 1600000000000000, 1600000000000000, 'tags________'),
       (5, 2, 1, 3, 'unfiled', 1600000000000000, 1600000000000000, 'unfiled_____'),
       (6, 2, 1, 4, 'mobile', 1600000000000000, 1600000000000000, 'mobile______');
)sql";

// The browser's built-in folders.
enum PlacesRoot : std::int64_t { kMenu = 2, kToolbar = 3, kTags = 4, kUnfiled = 5, kMobile = 6 };

// A places.sqlite kept open the way a running browser keeps it: in WAL mode, holding the lock
// for itself, and never moving the log into the database on its own.
class PlacesDatabase {
 public:
  explicit PlacesDatabase(const fs::path& file) {
    fs::create_directories(file.parent_path());
    sqlite3* opened = nullptr;
    // SQLite usually hands back a handle even when opening fails. It is put in database_ before
    // the status check, so the throw still closes it.
    const int status = sqlite3_open(file.c_str(), &opened);
    database_.reset(opened);
    if (status != SQLITE_OK) throw std::runtime_error("cannot create " + file.string());
    // page_size only takes effect before the first table is written, so it comes before the
    // schema. The exclusive lock then stays held once the first write takes it.
    exec("PRAGMA page_size = 32768; PRAGMA locking_mode = EXCLUSIVE;");
    // Turning automatic checkpoints off leaves committed rows in the WAL file until checkpoint()
    // is called.
    exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
    exec(kPlacesSchema);
  }

  void exec(const std::string& sql) {
    char* message = nullptr;
    // Any failure throws with SQLite's message and the statement, so a broken fixture names its
    // SQL.
    if (sqlite3_exec(database_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message ? message : "unknown";
      sqlite3_free(message);
      throw std::runtime_error(text + " in " + sql);
    }
  }

  // Moves everything logged so far into the database file, as the browser does now and then.
  void checkpoint() { exec("PRAGMA wal_checkpoint(TRUNCATE);"); }

  std::int64_t folder(std::int64_t parent, const std::string& title) {
    // Type 2 marks a folder row, with no place (fk NULL). It returns the new row id for use as a
    // parent.
    return add_item(2, std::nullopt, parent, title, kDefaultDate);
  }

  // A bookmark and its place; `title` null leaves the bookmark's own title empty.
  std::int64_t bookmark(std::int64_t parent, const std::string& url,
                        const std::optional<std::string>& title, std::int64_t date_added,
                        const std::string& place_title = "") {
    // Type 1 is a bookmark row whose fk points at the moz_places row for the url. A url used twice
    // shares one place.
    return add_item(1, place(url, place_title), parent, title, date_added);
  }

  // Type 3 is a separator: no place, empty title, but it still takes a position under its parent.
  void separator(std::int64_t parent) { add_item(3, std::nullopt, parent, "", kDefaultDate); }

  // Tags are folders below the tags root holding one more row for each tagged place.
  void tag(const std::string& name, const std::string& url) {
    // Each tag name gets one folder under kTags, made on first use. Later tags of that name add
    // rows to the same folder.
    if (!tag_folders_.contains(name)) tag_folders_[name] = folder(kTags, name);
    // The tag row has a NULL title and links to the same place as the bookmark, as the browser
    // files tags.
    add_item(1, place(url, ""), tag_folders_[name], std::nullopt, kDefaultDate);
  }

 private:
  // Dates are stored in microseconds. In the test, 1'000'000 here comes back as addedAt 1000.
  static constexpr std::int64_t kDefaultDate = 1'650'000'000'000'000;

  struct CloseDatabase {
    void operator()(sqlite3* database) const { sqlite3_close(database); }
  };

  std::int64_t place(const std::string& url, const std::string& title) {
    // Places are keyed by url, and ids run 1, 2, 3… in order of first use.
    if (const auto known = places_.find(url); known != places_.end()) return known->second;
    const auto id = static_cast<std::int64_t>(places_.size()) + 1;
    exec("INSERT INTO moz_places (id, url, title, rev_host, guid, foreign_count) VALUES (" +
         std::to_string(id) + ", " + quoted(url) + ", " + quoted(title) + ", 'moc.elpmaxe.', " +
         quoted(guid("p", id)) + ", 1)");
    places_[url] = id;
    return id;
  }

  std::int64_t add_item(int type, std::optional<std::int64_t> fk, std::int64_t parent,
                        const std::optional<std::string>& title, std::int64_t date_added) {
    // Ids start at 7, after the six rows the schema inserts.
    const auto id = next_id_++;
    // Positions count from 0 per parent. Root 1 starts at 5 because the schema already put five
    // folders under it.
    const auto position = next_position_[parent]++;
    exec(
        "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, dateAdded, "
        "lastModified, guid) VALUES (" +
        std::to_string(id) + ", " + std::to_string(type) + ", " +
        (fk ? std::to_string(*fk) : "NULL") + ", " + std::to_string(parent) + ", " +
        std::to_string(position) + ", " + (title ? quoted(*title) : "NULL") + ", " +
        std::to_string(date_added) + ", " + std::to_string(date_added) + ", " +
        quoted(guid("b", id)) + ")");
    return id;
  }

  static std::string quoted(const std::string& text) {
    // %Q wraps the text in single quotes and doubles any quote inside it, so titles like O'Brien
    // stay one SQL literal.
    std::unique_ptr<char, decltype(&sqlite3_free)> literal(sqlite3_mprintf("%Q", text.c_str()),
                                                           sqlite3_free);
    return literal.get();
  }

  static std::string guid(const std::string& kind, std::int64_t id) {
    auto digits = std::to_string(id);
    // Zero-pads the id to eleven digits after the kind letter. For example, ("b", 7) gives "b" +
    // ten zeros + "7", twelve characters like the schema's own guids.
    return kind + std::string(11 - digits.size(), '0') + digits;
  }

  std::unique_ptr<sqlite3, CloseDatabase> database_;
  // Next free moz_bookmarks id, shared by folders, bookmarks, separators and tag rows.
  std::int64_t next_id_ = 7;
  // Next position under each parent id.
  std::map<std::int64_t, std::int64_t> next_position_{{1, 5}};
  // Url to moz_places id, so each url is inserted once.
  std::map<std::string, std::int64_t> places_;
  // Tag name to its folder id below kTags.
  std::map<std::string, std::int64_t> tag_folders_;
};

// A Chromium Bookmarks document of `count` bookmarks spread over the three roots and nested
// folders, with addresses, titles and dates as a browser writes them.
inline nlohmann::json generated_chromium_bookmarks(std::size_t count, unsigned seed) {
  // A fixed seed gives the same document every run, so benchmark results compare.
  std::mt19937 generator(seed);
  // Every item, the roots included, takes the next id as a string. The three roots get 4, 5 and 6.
  std::int64_t next_id = 4;
  const auto item = [&](const std::string& type, const std::string& name) {
    return nlohmann::json{
        {"date_added", std::to_string(13'300'000'000'000'000 + generator() % 1000000000000)},
        {"date_last_used", "0"},
        {"guid", "00000000-0000-4000-8000-" + std::to_string(100000000000 + next_id)},
        {"id", std::to_string(next_id++)},
        {"name", name},
        {"type", type}};
  };
  // Used for the roots and for every topic folder alike: an item of type folder with an empty
  // children array and a date_modified.
  const auto root = [&](const std::string& name) {
    auto folder = item("folder", name);
    folder["children"] = nlohmann::json::array();
    folder["date_modified"] = "13300000000000000";
    return folder;
  };
  nlohmann::json roots{{"bookmark_bar", root("Bookmarks bar")},
                       {"other", root("Other bookmarks")},
                       {"synced", root("Mobile bookmarks")}};
  const char* root_names[] = {"bookmark_bar", "other", "synced"};
  // Each pass makes one topic of up to 50 bookmarks under a random root. The first 25 go in the
  // outer folder, the rest in the inner one, which is appended after them. For count 120: passes
  // of 50, 50 and 20. The last puts all 20 in its outer folder and leaves its inner folder empty.
  for (std::size_t made = 0; made < count;) {
    // A folder two levels deep of 50 bookmarks, as people file them.
    auto& top = roots[root_names[generator() % 3]]["children"];
    auto outer = root("Topic " + std::to_string(made / 50));
    auto inner = root("Subtopic " + std::to_string(made / 50));
    for (int i = 0; i < 50 && made < count; ++i, ++made) {
      auto bookmark = item("url", "Article " + std::to_string(made) + " about things");
      // Every tenth bookmark uses http. Hosts repeat every 997 bookmarks, so many share a site.
      bookmark["url"] = (made % 10 == 0 ? "http://" : "https://") + std::string("site") +
                        std::to_string(made % 997) + ".example.com/path/" + std::to_string(made) +
                        "?ref=bookmark";
      (i < 25 ? outer["children"] : inner["children"]).push_back(std::move(bookmark));
    }
    outer["children"].push_back(std::move(inner));
    top.push_back(std::move(outer));
  }
  // The checksum is a fixed string, not computed from the roots.
  return {{"checksum", "0123456789abcdef0123456789abcdef"}, {"roots", roots}, {"version", 1}};
}

// Fills a places database with `count` bookmarks in nested folders below the browser's roots.
inline void fill_places(PlacesDatabase& places, std::size_t count) {
  // One transaction around all inserts, so thousands of rows are not committed one by one.
  places.exec("BEGIN");
  const std::int64_t roots[] = {kToolbar, kMenu, kUnfiled, kMobile};
  for (std::size_t made = 0; made < count;) {
    // Groups of 50 rotate through the roots: group 0 under the toolbar, 1 under the menu, 2 under
    // unfiled, 3 under mobile, then back to the toolbar.
    const auto topic = places.folder(roots[(made / 50) % 4], "Topic " + std::to_string(made / 50));
    const auto subtopic = places.folder(topic, "Subtopic");
    // Same split as the Chromium generator: bookmarks 0–24 of a group in the topic folder, 25–49
    // in its Subtopic.
    for (int i = 0; i < 50 && made < count; ++i, ++made) {
      places.bookmark(
          i < 25 ? topic : subtopic,
          "https://site" + std::to_string(made % 997) + ".example.com/path/" + std::to_string(made),
          "Article " + std::to_string(made),
          1'650'000'000'000'000 + static_cast<std::int64_t>(made));
    }
  }
  places.exec("COMMIT");
}

}  // namespace tessel::bookmarks::fixtures
