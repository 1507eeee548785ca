#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "bookmarks/bookmark_entry.h"
#include "bookmarks/profile.h"
#include "common/result.h"

namespace tessel::bookmarks {

// A Chromium `date_added` (microseconds since 1601, as a decimal string or a JSON integer) in
// milliseconds since 1970; none when it does not parse or is below 1.
std::optional<std::int64_t> chromium_added_at(const nlohmann::json& date_added);

// The web bookmarks of a Bookmarks document: the roots in ascending key order, each walked
// depth-first in the file's order. Items of unexpected shape are passed over; a key given twice
// counts by its last value. Fails with the parser's error when the text is not JSON.
Result<std::vector<BookmarkEntry>> chromium_entries(std::string_view document,
                                                    const Profile& profile);

// Reads and walks the profile's Bookmarks file; fails with "read ..." or "parse ...".
Result<std::vector<BookmarkEntry>> read_chromium_profile(const Profile& profile);

}  // namespace tessel::bookmarks
