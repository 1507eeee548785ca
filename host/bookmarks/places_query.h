#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace tessel::bookmarks {

// One row of moz_bookmarks with the place it points at, if any.
struct PlacesRow {
  std::int64_t id = 0;
  std::int64_t parent = 0;
  std::optional<std::string> title;  // the bookmark's own title
  std::int64_t date_added = 0;       // microseconds since 1970; 0 when absent
  std::string guid;
  std::optional<std::string> url;  // null for folders and separators
  std::optional<std::string> place_title;
};

// Every bookmark row of a places database, by parent and then position. The database must be
// a private copy: opening it may write beside it. Fails with "open places: ..." or
// "query places: ...".
Result<std::vector<PlacesRow>> query_places(const std::filesystem::path& database);

}  // namespace tessel::bookmarks
