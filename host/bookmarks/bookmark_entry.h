#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessel::bookmarks {

// One bookmark as the client receives it.
struct BookmarkEntry {
  std::string url;
  std::string title;
  std::vector<std::string> folder_path;  // outermost first, without the browser's own top folders
  std::optional<std::int64_t> added_at;  // milliseconds since 1970-01-01 UTC
  std::string browser;
  std::string profile;
  friend bool operator==(const BookmarkEntry&, const BookmarkEntry&) = default;
};

// The answer of bookmarks_read: a JSON array whose objects keep the keys in the client's order.
std::string entries_json(const std::vector<BookmarkEntry>& entries);

}  // namespace tessel::bookmarks
