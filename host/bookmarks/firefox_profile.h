#pragma once

#include <filesystem>
#include <vector>

#include "bookmarks/bookmark_entry.h"
#include "bookmarks/profile.h"
#include "common/result.h"
#include "platform/log.h"

namespace tessel::bookmarks {

// Reads a Firefox profile's bookmarks from a private copy of places.sqlite (and its WAL) made in
// a fresh folder under `temp_root`, so that the live database is never opened and a running
// browser neither blocks nor notices the read. The folder is gone when this returns.
Result<std::vector<BookmarkEntry>> read_firefox_profile(
    const Profile& profile, const Result<std::filesystem::path>& temp_root, platform::Log& log);

}  // namespace tessel::bookmarks
